#pragma once

#include <QDomDocument>
#include <QString>

// Reading and writing the customisation's XML files: the parse with its error text, the report
// of a file that does not parse, and the write that never leaves a half-written file behind.
namespace VyUIXmlFile
{
// "Xml error: %1, line = %2, column = %3 \nwhile loading %4".
QString ErrorText(const QString& error, int line, int column, const QString& path);

// Parses the file with namespace processing. On failure (also when it cannot be opened) the
// error text above is given in error and false returned.
bool Read(const QString& path, QDomDocument& document, QString* error);

// A file that does not parse is kept for the user as "<file>.error" (an older one gives way):
// true when it is there now, or when there was no file. The text says where it was kept.
bool KeepDamaged(const QString& path);
QString KeptText(const QString& path);

// A warning box on the main window (its title as caption; without one the application name),
// the same text as a command-line line, and in a batch run without a display also on standard
// error, where nobody sees the box.
void Report(const QString& text);
// Set by the program for a batch run: reports go to standard error too.
void SetReportsToStandardError(bool on);

// A document that begins with one comment per line of the program's XML warning.
QDomDocument NewDocumentWithWarning();

// Writes the document as UTF-8 with an indentation of 4 and no XML declaration, through a file
// that replaces the old one only once the whole content is written; false (the old file kept)
// on any failure. Creates the folder when missing.
bool Write(const QDomDocument& document, const QString& path);
} // namespace VyUIXmlFile
