#pragma once

#include <functional>

#include <QDomDocument>
#include <QString>

class QIODevice;

class QXmlStreamReader;
class QXmlStreamWriter;

// Reading and writing the customisation's XML files: the parse with its error text, the report
// of a file that does not parse, and the write that never leaves a half-written file behind.
namespace VyUIXmlFile
{
// "Xml error: %1, line = %2, column = %3 \nwhile loading %4".
QString ErrorText(const QString& error, int line, int column, const QString& path);

// Parses the file with namespace processing. On failure (also when it cannot be opened) the
// error text above is given in error and false returned.
bool Read(const QString& path, QDomDocument& document, QString* error);

// Reads the file through once as a stream, holding none of it: false, with the error text above,
// when it is not well-formed (also when it cannot be opened).
bool Check(const QString& path, QString* error);

// The element the reader stands at the start of, with its subtree, as an element of the
// document; the reader is left at its end. Text that is only white space is dropped, as the
// parse above drops it.
QDomElement ReadElement(QXmlStreamReader& reader, QDomDocument& document);

// The element's attributes, sorted by name so that the same content always gives the same bytes,
// then its content; WriteElement writes the element round them.
void WriteAttributes(QXmlStreamWriter& writer, const QDomElement& element);
void WriteContent(QXmlStreamWriter& writer, const QDomNode& parent);
void WriteElement(QXmlStreamWriter& writer, const QDomElement& element);

// Writes the bytes through the safe writer unless the file holds exactly them already, which
// keeps its time; false (the old file kept) on any failure. Creates the folder when missing.
bool WriteIfChanged(const QString& path, const QByteArray& bytes);
// True when the file holds exactly what write puts out, compared as it comes: neither is held
// whole.
bool Holds(const QString& path, const std::function<bool(QIODevice&)>& write);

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
// that replaces the old one only once the whole content is written, and only when the content
// differs from the file's; false (the old file kept) on any failure. Creates the folder when
// missing.
bool Write(const QDomDocument& document, const QString& path);
} // namespace VyUIXmlFile
