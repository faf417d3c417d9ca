/*
 * Builds the tabbed options dialog and the command that shows it. The page builders create the
 * widgets, load() fills them from the current profile's preferences and from the drawing
 * database's system variables, and apply() checks the input and writes the changed values back to
 * those two places. Variables go first and preferences second, so a refused variable leaves the
 * preferences untouched. The buttons on the profiles page work apart from this: they act on the
 * profile manager at once, and those that can change what the pages show call load() again. The
 * helpers at the top convert text and colours and hide whether a manager, profile or variable is
 * there at all.
 */
#include "vyoptionsdialog.h"
#include "vydialogsupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DbDatabase.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"
#include "vysettingsdialogs.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString().c_str()); }

// Null when the system services or their profile manager are not there; callers test for it and
// then do nothing or show empty fields.
CVyProfileManager* profiles()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyProfileManager() : nullptr;
}

// The file name Export suggests for a profile: its name without what a file system refuses or
// what would change the folder, so that the user can keep it. The program's own placeholder
// name of the default profile ("<<unnamed profile>>") gives "Unnamed profile".
QString exportFileName(const QString& profile)
{
  // For example "a/b:c" gives "abc.xml", while ".." loses both dots and ends as "Profile.xml".
  QString name = profile.trimmed();
  // More than four characters means that something stands between the two pairs of brackets, so
  // mid() below has text to keep.
  if (name.startsWith(QLatin1String("<<")) && name.endsWith(QLatin1String(">>")) && name.size() > 4) {
    name = name.mid(2, name.size() - 4).trimmed();
    if (!name.isEmpty())
      name[0] = name[0].toUpper();
  }
  // Refused characters are dropped rather than replaced, so two profiles whose names differ just
  // in these get the same suggestion; the user can still change it in the file dialog.
  QString safe;
  for (const QChar c : name)
    if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.category() != QChar::Other_Control)
      safe += c;
  // Leading dots would hide the file or name a folder ("..").
  while (safe.startsWith(QLatin1Char('.')))
    safe.remove(0, 1);
  // Dropping characters can uncover spaces at the ends or leave nothing, so the text is trimmed
  // again before the fallback name is chosen.
  safe = safe.trimmed();
  return (safe.isEmpty() ? QStringLiteral("Profile") : safe) + QStringLiteral(".xml");
}

// Every open drawing's window takes the background colours just stored.
void showProfileBackgrounds()
{
  CVyDocumentManager* documents = documentManager();
  if (!documents)
    return;
  // A document without a display device, or with one of another class, gives a null cast and is
  // passed over.
  for (CVyDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->Done(); it->Step())
    if (CVyDocument* document = it->Document())
      if (auto* device = dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()))
        device->ShowProfileBackground();
}

// The painter device instead of OpenGL for the drawings opened from now on.
constexpr int kPainterDevice = 8192;
// AUTOSNAP: the marker, the snap tips and the magnet.
constexpr int kSnapMarker = 1, kSnapTip = 2, kSnapMagnet = 4;
// The longest text, in characters, that apply() takes in a folder, output device or extension
// field.
constexpr int kLongestText = 1024;

// 0x00BBGGRR as the colour field shows it, and back.
QString colourText(unsigned int packed)
{
  // Red is the lowest byte: 0x000080FF has red 0xFF, green 0x80 and blue 0, and is shown as
  // "#ff8000".
  return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF)).name();
}
// Takes what QColor can read, so "red" works as well as "#FF0000", and both give 0x000000FF. On
// text that is no colour it returns false and leaves packed as it was.
bool packedColour(const QString& typed, unsigned int& packed)
{
  const QColor colour(typed.trimmed());
  if (!colour.isValid())
    return false;
  packed = unsigned(colour.red()) | (unsigned(colour.green()) << 8) | (unsigned(colour.blue()) << 16);
  return true;
}

// An absent variable reads as empty text, the same as one that is set to nothing.
QString stringVariable(OdDbDatabase* db, const wchar_t* name)
{
  OdResBufPtr rb = sysVar(db, name);
  return rb.isNull() ? QString() : text(rb->getString());
}

// Writes a text variable and returns whether it now holds the value. On failure why gets the
// variable's name and the database's reason, ready for the error line.
bool setStringVariable(OdDbDatabase* db, const wchar_t* name, const QString& value, QString& why)
{
  // An unchanged value counts as success without a write, so a field the user left alone cannot
  // fail here.
  if (stringVariable(db, name) == value)
    return true;
  OdResBufPtr next = OdResBuf::newRb(OdResBuf::kRtString);
  next->setString(odText(value));
  try {
    // The database reports a refused value by throwing; it is caught here so that apply() can show
    // the reason and the dialog stays open.
    db->setSysVar(OdString(name), next.get());
    return true;
  } catch (const OdError& error) {
    why = QStringLiteral("%1: %2").arg(QString::fromWCharArray(name), text(error.description()));
    return false;
  }
}

// Folders separated by ";": each must be there.
bool folders(const QString& typed, QString& bad)
{
  // Empty text and doubled or trailing semicolons are accepted because empty parts are skipped.
  // The first part that is no folder ends the search and is handed back in bad for the message.
  for (const QString& part : typed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!QFileInfo(part.trimmed()).isDir()) {
      bad = part.trimmed();
      return false;
    }
  return true;
}

// A modal dialog that borrows the database and looks up the current profile anew whenever it needs
// it, since the user can make another one current while the dialog is open.
class OptionsDialog : public QDialog
{
public:
  // The order matters: the page builders create the widgets and fill m_numbers, and load() then
  // writes into all of them, so it has to come last.
  explicit OptionsDialog(OdDbDatabase* db) : m_db(db)
  {
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    // Room for every page's tab in one row.
    setMinimumWidth(760);
    auto* layout = new QVBoxLayout(this);
    m_profileLabel = new QLabel(this);
    layout->addWidget(m_profileLabel);
    m_tabs = new QTabWidget(this);
    // Each builder returns a page without a parent; addTab() gives it to the tab widget, which
    // deletes it with the dialog.
    m_tabs->addTab(filesPage(), QStringLiteral("F&iles"));
    m_tabs->addTab(displayPage(), QStringLiteral("&Display"));
    m_tabs->addTab(openSavePage(), QStringLiteral("&Open and Save"));
    m_tabs->addTab(printPage(), QStringLiteral("&Print"));
    m_tabs->addTab(systemPage(), QStringLiteral("S&ystem"));
    m_tabs->addTab(draftingPage(), QStringLiteral("D&rafting"));
    m_tabs->addTab(selectionPage(), QStringLiteral("&Selection"));
    m_tabs->addTab(profilesPage(), QStringLiteral("Pro&files"));
    layout->addWidget(m_tabs);
    // The error line stands below the tabs, not on a page, so a message stays in view whichever
    // page is shown.
    m_error = errorLine(this);
    layout->addWidget(m_error);
    // The callback's result tells whether the input was taken: apply() returns false after a
    // failed write and otherwise true, or what refuse() gives back.
    layout->addWidget(checkedButtons(this, [this] { return apply(); }));
    load();
  }

private:
  // ---- Pages ----
  QLineEdit* field(QWidget* page, QFormLayout* form, const char* label, const char* name)
  {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    auto* caption = new QLabel(QString::fromLatin1(label), page);
    // With a buddy, the letter marked by & in the caption moves the focus to the field.
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
  }
  // A whole-number variable with its range, checked before anything is written.
  QLineEdit* number(QWidget* page, QFormLayout* form, const char* label, const wchar_t* variable, int lo,
                    int hi)
  {
    // The Latin-1 bytes are a temporary that lives until this whole statement ends, long enough
    // for field() to turn them into the object name; the pointer must not be kept.
    QLineEdit* edit = field(page, form, label, QString::fromWCharArray(variable).toLatin1().constData());
    // Said by the variable's name, which scripts set it by.
    m_numbers.push_back({variable, edit, lo, hi, QString::fromWCharArray(variable)});
    return edit;
  }
  // The box carries its own label, so it takes the whole row instead of having a caption beside
  // it.
  QCheckBox* check(QWidget* page, QFormLayout* form, const char* label, const char* name)
  {
    auto* box = new QCheckBox(QString::fromLatin1(label), page);
    box->setObjectName(QString::fromLatin1(name));
    form->addRow(box);
    return box;
  }

  QWidget* filesPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_support = field(page, form, "Support file search pat&h (folders separated by ;):", "support");
    m_templates = field(page, form, "&Template folder:", "templates");
    m_autosaveFolder = field(page, form, "&Automatic save file location:", "SAVEFILEPATH");
    // A label and not a field: the temporary folder is shown for information, can be selected for
    // copying, and is not written by apply().
    m_temporary = new QLabel(page);
    m_temporary->setObjectName(QStringLiteral("temporary"));
    m_temporary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Temporary drawing file location:"), m_temporary);
    m_trusted = field(page, form, "Trusted &locations (folders separated by ;):", "TRUSTEDPATHS");
    return page;
  }
  QWidget* displayPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_modelColour = field(page, form, "Model &background colour (#RRGGBB):", "modelBackground");
    m_sheetColour = field(page, form, "Sheet bac&kground colour (#RRGGBB):", "sheetBackground");
    m_crosshairColour = field(page, form, "Crosshair co&lour (#RRGGBB):", "crosshairColour");
    m_tabsShown = check(page, form, "Display sheet and &model tabs", "layoutTabs");
    number(page, form, "Cross&hair size (percent of the screen):", L"CURSORSIZE", 1, 100);
    return page;
  }
  QWidget* openSavePage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_format = new QComboBox(page);
    m_format->setObjectName(QStringLiteral("saveAsType"));
    // Each entry carries its format code as item data. load() finds the entry by that code and
    // apply() stores it, so the list can be reordered without changing what is saved.
    for (const auto& [code, name] : kFormats)
      m_format->addItem(QString::fromLatin1(name), code);
    auto* caption = new QLabel(QStringLiteral("Save &as:"), page);
    caption->setBuddy(m_format);
    form->addRow(caption, m_format);
    number(page, form, "Automatic save, &minutes between saves (0 = off):", L"SAVETIME", 0, 600);
    m_backup = check(page, form, "Create &backup copy with each save", "ISAVEBAK");
    m_extension = field(page, form, "File &extension for temporary files:", "tempExtension");
    return page;
  }
  QWidget* printPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_device = field(page, form, "Default output &device:", "outputDevice");
    return page;
  }
  QWidget* systemPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_display = new QComboBox(page);
    m_display->setObjectName(QStringLiteral("displayDevice"));
    // The data is the bit that apply() puts straight into DISPLAYOPTIONS: 0 or kPainterDevice.
    // load() selects by position, so OpenGL has to stay first and the software device second.
    m_display->addItem(QStringLiteral("OpenGL"), 0);
    m_display->addItem(QStringLiteral("Software (no OpenGL)"), kPainterDevice);
    auto* caption = new QLabel(QStringLiteral("Display &device (drawings opened from now on):"), page);
    caption->setBuddy(m_display);
    form->addRow(caption, m_display);
    return page;
  }
  QWidget* draftingPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_marker = check(page, form, "&Marker", "snapMarker");
    m_magnet = check(page, form, "Ma&gnet", "snapMagnet");
    m_tip = check(page, form, "Display snap &tooltip", "snapTip");
    number(page, form, "&Aperture size (pixels):", L"APERTURE", 1, 50);
    // Kept in the profile's drafting preferences and not in a variable, so it is made with field()
    // and apply() checks its range by itself.
    m_markerSize = field(page, form, "Snap marker si&ze (1 to 20):", "markerSize");
    m_markerColour = field(page, form, "Snap marker &colour (#RRGGBB):", "markerColour");
    return page;
  }
  QWidget* selectionPage()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    number(page, form, "&Pickbox size (pixels):", L"PICKBOX", 0, 50);
    number(page, form, "&Grip size (pixels):", L"GRIPSIZE", 1, 255);
    number(page, form, "&Unselected grip colour (colour number):", L"GRIPCOLOR", 1, 255);
    number(page, form, "Selected grip &colour (colour number):", L"GRIPHOT", 1, 255);
    return page;
  }
  QWidget* profilesPage()
  {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    m_profiles = new QListWidget(page);
    m_profiles->setObjectName(QStringLiteral("profiles"));
    row->addWidget(m_profiles);
    auto* column = new QVBoxLayout;
    // Captures by reference, which works because it is called only while this function runs; the
    // slot itself is handed to connect() by value and captures just the dialog.
    const auto button = [&](const char* label, std::function<void()> slot) {
      auto* b = new QPushButton(QString::fromLatin1(label), page);
      // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
      // press the one that has the focus; here that could delete or reset a profile.
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, slot);
      column->addWidget(b);
    };
    button("Set &Current", [this] { setCurrent(); });
    button("Re&name...", [this] { rename(); });
    // Delete and Reset differ just in the manager call, so both go through profileStep(), which
    // finds the chosen name, reports the result and reloads the pages.
    button("D&elete", [this] {
      profileStep(QStringLiteral("deleted"),
                  [](CVyProfileManager* m, const QString& n) { return m->ProfileDelete(CVyString(n)); });
    });
    button("I&mport...", [this] { importProfile(); });
    button("E&xport...", [this] { exportProfile(); });
    button("Rese&t", [this] {
      profileStep(QStringLiteral("reset"),
                  [](CVyProfileManager* m, const QString& n) { return m->ProfileReset(CVyString(n)); });
    });
    column->addStretch();
    row->addLayout(column);
    return page;
  }

  // ---- Values ----
  CVyProfile* profile() const
  {
    CVyProfileManager* manager = profiles();
    return manager ? manager->ProfileGetCurrent() : nullptr;
  }
  // Null without a current profile. load() then disables the fields that live in the preferences,
  // and apply() neither checks nor writes them.
  CVyPreferences* preferences() const
  {
    CVyProfile* current = profile();
    return current ? current->GetPreferences() : nullptr;
  }

  // Fills all pages from the stored values. It also runs after the profile steps, so whatever was
  // typed but not yet applied is replaced then.
  void load()
  {
    CVyProfile* current = profile();
    m_profileLabel->setText(QStringLiteral("Current profile: %1")
                              .arg(current ? current->GetName().toQString() : QStringLiteral("none")));
    CVyPreferences* prefs = preferences();
    CVySystemFiles* files = current ? current->GetSystemFiles() : nullptr;
    m_support->setText(prefs ? prefs->System()->GetAdditionalSupportPaths().toQString() : QString());
    m_templates->setText(files ? files->GetTemplateDWGPath().toQString() : QString());
    m_temporary->setText(files ? QDir::toNativeSeparators(files->GetTempPath().toQString()) : QString());
    // These two are system variables, read from the database, so they are filled and stay usable
    // even without a profile.
    m_autosaveFolder->setText(stringVariable(m_db, L"SAVEFILEPATH"));
    m_trusted->setText(stringVariable(m_db, L"TRUSTEDPATHS"));
    if (prefs) {
      CVyPreferencesDisplay* display = prefs->Display();
      m_modelColour->setText(colourText(display->GetGraphicsWinModelBackgrndColor()));
      m_sheetColour->setText(colourText(display->GetGraphicsWinLayoutBackgrndColor()));
      m_crosshairColour->setText(colourText(display->GetModelCrosshairColor()));
      m_tabsShown->setChecked(display->GetDisplayLayoutTabs());
      if (CVyPreferencesOpenSave* openSave = prefs->OpenSave()) {
        m_extension->setText(openSave->GetTempFileExtension().toQString());
        const int at = m_format->findData(openSave->GetSaveAsType());
        if (at >= 0)
          m_format->setCurrentIndex(at);
      }
      m_device->setText(prefs->Output()->GetDefaultOutputDevice().toQString());
      m_markerSize->setText(QString::number(prefs->Drafting()->GetDynaSnapMarkerSize()));
      m_markerColour->setText(colourText(unsigned(prefs->Drafting()->GetDynaSnapMarkerColor())));
    }
    // The list's type is spelled out because the widgets are of different classes and the compiler
    // could not deduce a common one. Widgets that stand for system variables are left out, as they
    // work without a profile.
    for (QWidget* w : std::initializer_list<QWidget*>{m_support, m_templates, m_modelColour, m_sheetColour,
                                                      m_crosshairColour, m_tabsShown, m_extension, m_format,
                                                      m_device, m_markerSize, m_markerColour})
      w->setEnabled(prefs != nullptr);
    for (const Number& n : m_numbers)
      n.edit->setText(QString::number(integerVariable(m_db, n.variable)));
    m_backup->setChecked(integerVariable(m_db, L"ISAVEBAK") != 0);
    // Each box shows one bit: a value of 5 ticks the marker (1) and the magnet (4) and leaves the
    // tip (2) clear.
    const int snap = integerVariable(m_db, L"AUTOSNAP");
    m_marker->setChecked(snap & kSnapMarker);
    m_tip->setChecked(snap & kSnapTip);
    m_magnet->setChecked(snap & kSnapMagnet);
    m_display->setCurrentIndex((integerVariable(m_db, L"DISPLAYOPTIONS") & kPainterDevice) ? 1 : 0);
    listProfiles();
  }

  // Brings the page that holds the field to the front first, since the bad value may be on a tab
  // the user is not looking at. What refuseField() returns becomes the result of apply().
  bool refuse(QWidget* field, const QString& why)
  {
    for (int i = 0; i < m_tabs->count(); ++i)
      if (m_tabs->widget(i)->isAncestorOf(field))
        m_tabs->setCurrentIndex(i);
    return refuseField(m_error, field, why);
  }

  // Every field is checked first: one bad value keeps the dialog open and everything as it was.
  bool apply()
  {
    // Runs parallel to m_numbers: the value at an index belongs to the entry at the same index,
    // which the write loop further down relies on.
    std::vector<int> numbers;
    for (const Number& n : m_numbers) {
      bool ok = false;
      // Empty text and input such as "12.5" clear ok and are refused just like a value out of
      // range. Both ends of the range are allowed, so CURSORSIZE takes 1 and 100 but not 0 or 101.
      const int value = n.edit->text().trimmed().toInt(&ok);
      if (!ok || value < n.lo || value > n.hi)
        return refuse(n.edit, QStringLiteral("%1 must be a whole number from %2 to %3.")
                                .arg(n.what.trimmed())
                                .arg(n.lo)
                                .arg(n.hi));
      numbers.push_back(value);
    }
    QString bad;
    CVyPreferences* prefs = preferences();
    const QString support = m_support->text().trimmed(), templates = m_templates->text().trimmed(),
                  autosave = m_autosaveFolder->text().trimmed(), trusted = m_trusted->text().trimmed();
    for (QLineEdit* e : {m_support, m_templates, m_autosaveFolder, m_trusted, m_device, m_extension})
      if (e->text().size() > kLongestText)
        return refuse(e, QStringLiteral("At most %1 characters are taken here.").arg(kLongestText));
    // The support and template folders belong to the profile, so they are checked only when there
    // are preferences to store them in; the automatic save and trusted folders are variables and
    // are checked either way.
    if (prefs && !folders(support, bad))
      return refuse(m_support, QStringLiteral("The support folder %1 does not exist.").arg(bad));
    if (prefs && !templates.isEmpty() && !QFileInfo(templates).isDir())
      return refuse(m_templates, QStringLiteral("The template folder %1 does not exist.").arg(templates));
    // Empty text is allowed and is stored as such; only a folder that was typed has to exist.
    if (!autosave.isEmpty() && !QFileInfo(autosave).isDir())
      return refuse(m_autosaveFolder,
                    QStringLiteral("The automatic save folder %1 does not exist.").arg(autosave));
    if (!folders(trusted, bad))
      return refuse(m_trusted, QStringLiteral("The trusted folder %1 does not exist.").arg(bad));
    // Filled by the checks below and used after them, so the writing part does not parse text
    // again and cannot meet a bad colour or size.
    unsigned int model = 0, sheet = 0, crosshair = 0, marker = 0;
    int markerSize = 0;
    QString extension;
    if (prefs) {
      // Pairs each field with the variable that takes its colour, so one loop can parse all four
      // and point at the field that is wrong.
      const struct
      {
        QLineEdit* field;
        unsigned int* value;
      } colours[] = {{m_modelColour, &model},
                     {m_sheetColour, &sheet},
                     {m_crosshairColour, &crosshair},
                     {m_markerColour, &marker}};
      for (const auto& c : colours)
        if (!packedColour(c.field->text(), *c.value))
          return refuse(
            c.field, QStringLiteral("A colour is written #RRGGBB (as #000000 to #FFFFFF) or by its name."));
      bool ok = false;
      markerSize = m_markerSize->text().trimmed().toInt(&ok);
      if (!ok || markerSize < 1 || markerSize > 20)
        return refuse(m_markerSize,
                      QStringLiteral("The snap marker size must be a whole number from 1 to 20."));
      // One leading dot is forgiven: ".sv$" becomes "sv$". A second dot would remain and be
      // refused, because a dot is not among the characters allowed below.
      extension = m_extension->text().trimmed();
      if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
      // Checked by hand: the program's regular expression caches outlive this module.
      const bool plain =
        extension.size() >= 1 && extension.size() <= 8 &&
        std::all_of(extension.begin(), extension.end(), [](QChar ch) {
          // The limit of 128 keeps letters to plain ASCII, as isLetterOrNumber() alone would also
          // accept accented and other scripts' letters.
          return (ch.unicode() < 128 && ch.isLetterOrNumber()) || QStringLiteral("$_~-").contains(ch);
        });
      if (!plain)
        return refuse(
          m_extension,
          QStringLiteral("The extension is 1 to 8 letters, digits or $ _ ~ -, without a folder."));
    }

    // From here on values are written. done turns false at the first refusal, which stops the
    // later writes, and why then holds the reason.
    QString why;
    bool done = true;
    // Values equal to the stored ones are skipped, so a variable the user did not change is not
    // set again.
    for (size_t i = 0; i < m_numbers.size() && done; ++i)
      if (integerVariable(m_db, m_numbers[i].variable) != numbers[i])
        done = setIntegerVariable(m_db, m_numbers[i].variable, numbers[i], why);
    const int isavebak = m_backup->isChecked() ? 1 : 0;
    if (done && integerVariable(m_db, L"ISAVEBAK") != isavebak)
      done = setIntegerVariable(m_db, L"ISAVEBAK", isavebak, why);
    // Clears just the three bits that have a box and keeps the others: from 63, with the marker
    // unticked and the other two ticked, 63 becomes 56 and then 62.
    int snap = integerVariable(m_db, L"AUTOSNAP") & ~(kSnapMarker | kSnapTip | kSnapMagnet);
    snap |= (m_marker->isChecked() ? kSnapMarker : 0) | (m_tip->isChecked() ? kSnapTip : 0) |
            (m_magnet->isChecked() ? kSnapMagnet : 0);
    if (done && integerVariable(m_db, L"AUTOSNAP") != snap)
      done = setIntegerVariable(m_db, L"AUTOSNAP", snap, why);
    // Only the painter bit is exchanged: 8193 with OpenGL chosen becomes 1, and 1 with the
    // software device chosen becomes 8193.
    int options = integerVariable(m_db, L"DISPLAYOPTIONS") & ~kPainterDevice;
    options |= m_display->currentData().toInt();
    if (done && integerVariable(m_db, L"DISPLAYOPTIONS") != options)
      done = setIntegerVariable(m_db, L"DISPLAYOPTIONS", options, why);
    // The && chain stops at the first failure, so neither text is tried after an earlier refusal,
    // and why is not overwritten by a later one.
    done = done && setStringVariable(m_db, L"SAVEFILEPATH", autosave, why) &&
           setStringVariable(m_db, L"TRUSTEDPATHS", trusted, why);
    // Leaves before the profile's preferences are touched; variables set before the refusal keep
    // their new values.
    if (!done) {
      m_error->setText(why);
      m_error->show();
      return false;
    }
    // These values passed their checks above, and as with the variables each setter is called only
    // when the value differs from the stored one.
    if (prefs) {
      CVyProfile* current = profile();
      if (prefs->System()->GetAdditionalSupportPaths().toQString() != support)
        prefs->System()->SetAdditionalSupportPaths(CVyString(support));
      if (CVySystemFiles* files = current ? current->GetSystemFiles() : nullptr)
        if (files->GetTemplateDWGPath().toQString() != templates)
          files->SetTemplateDWGPath(CVyString(templates));
      CVyPreferencesDisplay* display = prefs->Display();
      if (display->GetGraphicsWinModelBackgrndColor() != model)
        display->SetGraphicsWinModelBackgrndColor(model);
      if (display->GetGraphicsWinLayoutBackgrndColor() != sheet)
        display->SetGraphicsWinLayoutBackgrndColor(sheet);
      if (display->GetModelCrosshairColor() != crosshair)
        display->SetModelCrosshairColor(crosshair);
      if (display->GetDisplayLayoutTabs() != m_tabsShown->isChecked())
        display->SetDisplayLayoutTabs(m_tabsShown->isChecked());
      if (CVyPreferencesOpenSave* openSave = prefs->OpenSave()) {
        if (openSave->GetTempFileExtension().toQString() != extension)
          openSave->SetTempFileExtension(CVyString(extension));
        if (openSave->GetSaveAsType() != m_format->currentData().toInt())
          openSave->SetSaveAsType(m_format->currentData().toInt());
      }
      if (prefs->Output()->GetDefaultOutputDevice().toQString() != m_device->text().trimmed())
        prefs->Output()->SetDefaultOutputDevice(CVyString(m_device->text().trimmed()));
      if (prefs->Drafting()->GetDynaSnapMarkerSize() != markerSize)
        prefs->Drafting()->SetDynaSnapMarkerSize(markerSize);
      if (unsigned(prefs->Drafting()->GetDynaSnapMarkerColor()) != marker)
        prefs->Drafting()->SetDynaSnapMarkerColor(int(marker));
    }
    // Has to follow the setters above, because the windows take their colours from what is stored.
    showProfileBackgrounds();
    return true;
  }

  // ---- Profiles: each step is done at once, as the profile files change with it ----
  void listProfiles()
  {
    m_profiles->clear();
    CVyProfileManager* manager = profiles();
    if (!manager)
      return;
    std::vector<CVyString> names;
    manager->ProfileListNames(names);
    CVyProfile* current = manager->ProfileGetCurrent();
    for (const CVyString& name : names) {
      auto* item = new QListWidgetItem(name.toQString(), m_profiles);
      if (current && current->GetName() == name) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        m_profiles->setCurrentItem(item);
      }
    }
  }
  // The item's text is the profile's name itself, so the list must show names unaltered. Empty
  // when nothing is selected, which the callers take as nothing to do.
  QString chosenProfile()
  {
    QListWidgetItem* item = m_profiles->currentItem();
    return item ? item->text() : QString();
  }
  // Turns a result code of the profile manager into the error line. Zero means success and hides
  // an earlier message; done is the past participle for the general sentence, as in "The profile
  // Plan was not renamed (result 5)."
  void tell(int code, const QString& name, const QString& done)
  {
    if (code == 0) {
      m_error->hide();
      return;
    }
    QString why;
    switch (code) {
    case 359:
      why = QStringLiteral("There is no profile %1.").arg(name);
      break;
    case 363:
      why = QStringLiteral("%1 is the current profile: make another one current first.").arg(name);
      break;
    default:
      why = QStringLiteral("The profile %1 was not %2 (result %3).").arg(name, done).arg(code);
    }
    m_error->setText(why);
    m_error->show();
  }
  // Runs one manager call on the chosen profile. The pages are reloaded even if the step failed,
  // so they show what is really stored; load() leaves the error line alone, so the message from
  // tell() survives it.
  void profileStep(const QString& done, const std::function<int(CVyProfileManager*, const QString&)>& step)
  {
    CVyProfileManager* manager = profiles();
    const QString name = chosenProfile();
    if (!manager || name.isEmpty())
      return;
    tell(step(manager, name), name, done);
    load();
  }
  void setCurrent()
  {
    CVyProfileManager* manager = profiles();
    const QString name = chosenProfile();
    if (!manager || name.isEmpty())
      return;
    tell(manager->ProfileSetCurrent(CVyString(name)), name, QStringLiteral("made current"));
    // The pages now show the new profile's preferences.
    load();
  }
  void rename()
  {
    CVyProfileManager* manager = profiles();
    const QString name = chosenProfile();
    if (!manager || name.isEmpty())
      return;
    bool ok = false;
    const QString to = QInputDialog::getText(this, QStringLiteral("Rename Profile"),
                                             QStringLiteral("New name:"), QLineEdit::Normal, name, &ok)
                         .trimmed();
    // Cancel, an empty name and an unchanged name all end here without a call, so they neither
    // show nor clear a message.
    if (!ok || to.isEmpty() || to == name)
      return;
    // The new name goes first and the old one second. The profile's present description is read
    // under the old name and passed along with the rename.
    tell(
      manager->ProfileRename(CVyString(to), CVyString(name), manager->ProfileGetDescription(CVyString(name))),
      to, QStringLiteral("renamed"));
    load();
  }
  void importProfile()
  {
    CVyProfileManager* manager = profiles();
    if (!manager)
      return;
    const QString source = QFileDialog::getOpenFileName(this, QStringLiteral("Import Profile"), QString(),
                                                        QStringLiteral("Profiles (*.xml);;All files (*)"));
    if (source.isEmpty())
      return;
    // The file is read before its name is asked: a damaged one is refused with why.
    CVyString why;
    // Zero means that the file can be imported. Otherwise the manager's own reason is shown, or a
    // general sentence if it gave none.
    const int readable = manager->ProfileCheckImport(CVyString(source), why);
    if (readable != 0) {
      m_error->setText(why.isEmpty() ? QStringLiteral("The profile file %1 cannot be imported.").arg(source)
                                     : why.toQString());
      m_error->show();
      return;
    }
    bool ok = false;
    // The suggested name is the file's name without its last extension: "site.office.xml" suggests
    // "site.office".
    const QString name =
      QInputDialog::getText(this, QStringLiteral("Import Profile"), QStringLiteral("Profile name:"),
                            QLineEdit::Normal, QFileInfo(source).completeBaseName(), &ok)
        .trimmed();
    if (!ok || name.isEmpty())
      return;
    tell(manager->ProfileImport(CVyString(name), CVyString(source), CVyString(), true), name,
         QStringLiteral("imported"));
    load();
  }
  void exportProfile()
  {
    CVyProfileManager* manager = profiles();
    const QString name = chosenProfile();
    if (!manager || name.isEmpty())
      return;
    // Cancelling gives an empty name, and the export is then dropped.
    const QString target = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export Profile"), exportFileName(name), QStringLiteral("Profiles (*.xml)"));
    if (target.isEmpty())
      return;
    // No reload follows, because exporting changes nothing that the pages show.
    tell(manager->ProfileExport(CVyString(name), CVyString(target)), name, QStringLiteral("exported"));
  }

  // Ties a whole-number field to its system variable. lo and hi are the smallest and largest
  // values allowed, and what names the field in the refusal. The name is kept as a bare pointer,
  // so number() must be given text that outlives the dialog, such as a literal.
  struct Number
  {
    const wchar_t* variable;
    QLineEdit* edit;
    int lo, hi;
    QString what;
  };
  // The default format of a save, as the open and save preferences number it.
  static constexpr std::pair<int, const char*> kFormats[] = {
    {36, "Drawing Exchange 2018 (*.dxf)"}, {33, "Drawing Exchange 2013 (*.dxf)"},
    {29, "Drawing Exchange 2010 (*.dxf)"}, {25, "Drawing Exchange 2007 (*.dxf)"},
    {23, "Drawing Exchange 2004 (*.dxf)"}, {21, "Drawing Exchange 2000 (*.dxf)"}};

  // Borrowed from the command's context and not deleted here; it has to outlive the dialog, which
  // holds because Options() runs the dialog to its end.
  OdDbDatabase* m_db;
  QTabWidget* m_tabs = nullptr;
  QLabel *m_error = nullptr, *m_profileLabel = nullptr, *m_temporary = nullptr;
  QLineEdit *m_support = nullptr, *m_templates = nullptr, *m_autosaveFolder = nullptr, *m_trusted = nullptr,
            *m_modelColour = nullptr, *m_sheetColour = nullptr, *m_crosshairColour = nullptr,
            *m_extension = nullptr, *m_device = nullptr, *m_markerSize = nullptr, *m_markerColour = nullptr;
  QCheckBox *m_tabsShown = nullptr, *m_backup = nullptr, *m_marker = nullptr, *m_magnet = nullptr,
            *m_tip = nullptr;
  QComboBox *m_format = nullptr, *m_display = nullptr;
  QListWidget* m_profiles = nullptr;
  // Filled by number() while the pages are built and not changed afterwards, so load() and apply()
  // handle a new number field without further code.
  std::vector<Number> m_numbers;
};
} // namespace

// Returns RTERROR without a user interface or database, RTNONE in a run without dialogs, RTNORM
// once the values have been applied and RTCAN when the dialog is dismissed. Profile steps already
// made stay in force after a cancel, as they do not wait for apply().
int Options(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // A batch run never waits on a dialog: there the preferences are set by name.
  if (noDialogs()) {
    // The message names the other way to the same settings, so a script that lands here is told
    // how to go on.
    say(io, QStringLiteral("The options open in the program's window; set SAVETIME, CURSORSIZE, PICKBOX, "
                           "APERTURE and the other variables by name here, and profiles with -PROFILE."));
    return RTNONE;
  }
  OptionsDialog dialog(db);
  return dialog.exec() == QDialog::Accepted ? RTNORM : RTCAN;
}
} // namespace vycommands
