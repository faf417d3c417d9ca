/*
 * Prints a layout, from questions on the command line or from a dialog, and keeps the named print
 * configurations, the print stamp preferences and the page layout choice of a sheet set. A print
 * starts from a copy of the layout's plot settings, which the answers or the dialog change through
 * the validator; runPrint hands that copy to the print pipeline, and saveToLayout writes it back
 * when the user asks. The device is set before the paper and the rotation, because both are worked
 * out against it. Where noDialogs() holds, the commands ask or list in text and open no window.
 */
#include "vyprintcommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyplpreviewengine.h"
#include "cvypreferences.h"
#include "cvyprintpipeline.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// Drawing strings are wide-character strings: qs passes the length along, while od goes through a
// null-terminated copy, so text after an embedded null would be lost there.
QString qs(const OdString& text) { return QString::fromWCharArray(text.c_str(), text.getLength()); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// Answers longer than this are no name the print can use.
constexpr int kMaxAnswer = 4096;

QString ask(OdEdUserIO* io, const QString& prompt)
{
  // Trimming comes before the cut, so leading blanks do not use up the limit. A cancelled question
  // leaves here as an OdError, which the print and page layout commands turn into RTCAN.
  return qs(io->getString(od(prompt), 1)).trimmed().left(kMaxAnswer);
}

// Yes or No, the default for an empty answer; -1 for anything else.
int yesNo(const QString& answer, bool byDefault)
{
  // The empty answer has to be settled first: a string starts with the empty string, so the next
  // test would take it for Yes. After that a prefix is enough: "y" and "YE" give 1, "n" gives 0,
  // "yep" gives -1.
  if (answer.isEmpty())
    return byDefault ? 1 : 0;
  if (QStringLiteral("yes").startsWith(answer, Qt::CaseInsensitive))
    return 1;
  if (QStringLiteral("no").startsWith(answer, Qt::CaseInsensitive))
    return 0;
  return -1;
}

// Plot settings are changed mostly through this one shared object, which throws OdError for a
// value it refuses. PrintDialog::apply and PrintCommandLine catch that and tell the user.
OdDbPlotSettingsValidator* validator() { return OdDbPlotSettingsValidator::instance(); }

// Empty when the id does not open as a layout, so callers can put the result into a title or
// message without a test of their own.
QString layoutNameOf(const OdDbObjectId& layoutId)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  return layout.isNull() ? QString() : qs(layout->getLayoutName());
}

// The names are the keys of the layout dictionary, in the order its iterator gives them; without a
// dictionary the list is empty.
QStringList layoutNames(OdDbDatabase* db)
{
  QStringList names;
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  if (layouts.isNull())
    return names;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
    names << qs(it->name());
  return names;
}

// Opening for write also creates the dictionary in a drawing that has none, while opening for read
// leaves the drawing as it is and gives null. Callers must therefore test the result, and ask for
// write access just when they are about to store or remove something.
OdDbDictionaryPtr configurations(OdDbDatabase* db, OdDb::OpenMode mode)
{
  const OdDbObjectId id = db->getPlotSettingsDictionaryId(mode == OdDb::kForWrite);
  return id.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(id.openObject(mode));
}

QStringList configurationNames(OdDbDatabase* db)
{
  QStringList names;
  OdDbDictionaryPtr dictionary = configurations(db, OdDb::kForRead);
  if (dictionary.isNull())
    return names;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    names << qs(it->name());
  return names;
}

// The copy is a free object outside the drawing, so changing it leaves the drawing alone until
// someone copies it back. A null source gives settings with their default values.
OdDbPlotSettingsPtr copyOf(const OdDbPlotSettings* source)
{
  OdDbPlotSettingsPtr copy = OdDbPlotSettings::createObject();
  if (source)
    copy->copyFrom(source);
  return copy;
}

// The starting point of a print: the layout is opened for read and its settings are copied, so
// Cancel needs no undo. Null when the layout does not open.
OdDbPlotSettingsPtr settingsOfLayout(const OdDbObjectId& layoutId)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  return layout.isNull() ? OdDbPlotSettingsPtr() : copyOf(layout.get());
}

QString drawingBaseName(OdDbDatabase* db)
{
  const QString file = qs(db->getFilename());
  return file.isEmpty() ? QStringLiteral("Drawing1") : QFileInfo(file).completeBaseName();
}

// Layout names may hold characters that a file name cannot. Path separators, the other reserved
// characters and control codes below 32 become underscores: "Plan: A/B" gives "Plan_ A_B". The
// name is taken by value, so the caller's string stays as it was.
QString safeFilePart(QString name)
{
  for (QChar& c : name)
    if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32)
      c = QLatin1Char('_');
  return name;
}

// drawing-layout.pdf beside the drawing (in the start folder for a drawing never saved).
QString defaultFileName(OdDbDatabase* db, const QString& layout)
{
  const QString file = qs(db->getFilename());
  // The cleaning covers the joined name but not the folder, whose separators must survive. For
  // /work/plan.dwg and the layout "A/1" the result is /work/plan-A_1.pdf.
  const QString name = safeFilePart(drawingBaseName(db) + QLatin1Char('-') + layout) + QStringLiteral(".pdf");
  return file.isEmpty() ? absoluteFileName(name) : QFileInfo(file).absoluteDir().filePath(name);
}

// The paper of the settings in millimetres as the device gives it.
QSizeF paperOf(const OdDbPlotSettings& s)
{
  double w = 0.0, h = 0.0;
  s.getPlotPaperSize(w, h);
  return QSizeF(w, h);
}

// Makes the device the settings', keeping their paper where the device has it.
void applyDevice(OdDbPlotSettings* s, const QString& device)
{
  // Nothing to do when the settings already name this device in the exact form the pipeline
  // writes. Both tests are needed, since a configuration name can map to the device and still be
  // spelled differently.
  if (CVyPrintPipeline::DeviceOfConfigName(qs(s->getPlotCfgName())) == device &&
      qs(s->getPlotCfgName()) == CVyPrintPipeline::ConfigNameOf(device))
    return;
  // Read before the device changes, because setting a device can replace the paper and the
  // rotation that the search below has to restore.
  const QSizeF paper = paperOf(*s);
  const OdDbPlotSettings::PlotRotation rotation = s->plotRotation();
  // A printer queue takes the name alone; the search for a matching paper below is for the PDF
  // device.
  if (!CVyPrintPipeline::IsPdfDevice(device)) {
    validator()->setPlotCfgName(s, od(device));
    return;
  }
  const OdString pdf = od(CVyPrintPipeline::ConfigNameOf(device));
  validator()->setPlotCfgName(s, pdf);
  OdArray<OdString> media;
  validator()->canonicalMediaNameList(s, media);
  for (const OdString& m : media) {
    // The size of a paper is known only once it is set, so a throwaway object tries each one and
    // the real settings change just for the match.
    OdDbPlotSettingsPtr probe = OdDbPlotSettings::createObject();
    validator()->setPlotCfgName(probe.get(), pdf, m);
    const QSizeF size = paperOf(*probe);
    // Sizes are compared within half a millimetre, since the same paper can be stored with
    // slightly different rounding.
    const bool same =
      (std::fabs(size.width() - paper.width()) < 0.5 && std::fabs(size.height() - paper.height()) < 0.5);
    const bool turned =
      (std::fabs(size.width() - paper.height()) < 0.5 && std::fabs(size.height() - paper.width()) < 0.5);
    // Example: a 420 x 297 paper at 0 degrees meets the device's 297 x 420 sheet, so it counts as
    // turned and the rotation becomes 90 degrees; the print stays landscape. When no paper
    // matches, the loop ends and the settings keep what the device gave them.
    if (same || turned) {
      validator()->setPlotCfgName(s, pdf, m);
      // A landscape paper given as such prints as the upright paper turned.
      validator()->setPlotRotation(s, turned ? (rotation == OdDbPlotSettings::k0degrees
                                                  ? OdDbPlotSettings::k90degrees
                                                  : OdDbPlotSettings::k0degrees)
                                             : rotation);
      return;
    }
  }
}

// What one print needs, gathered by the command line, the dialog or the preview so that they share
// runPrint. The settings are the working copy and not the layout's own, so a print can use changes
// that are not saved.
struct PrintJob
{
  OdDbObjectId layoutId;
  OdDbPlotSettingsPtr settings;
  QString device;
  QString file;
};

// Prints and says how it went; false with the reason said.
bool runPrint(OdEdUserIO* io, OdDbDatabase* db, const PrintJob& job)
{
  // A job is a single page here. The page carries the working settings next to the layout id, so
  // the pipeline prints those settings and not the ones stored in the layout.
  CVyPrintPage page;
  page.database = db;
  page.layoutId = job.layoutId;
  page.settings = job.settings;
  page.layoutName = layoutNameOf(job.layoutId);
  const QString file = qs(db->getFilename());
  // The page carries the file name with its suffix, the title below the base name with the layout:
  // "plan.dwg" and "Layout1" give the title "plan-Layout1".
  page.drawingName = file.isEmpty() ? drawingBaseName(db) : QFileInfo(file).fileName();
  QString why;
  const QString title = drawingBaseName(db) + QLatin1Char('-') + page.layoutName;
  // The stamp is asked from the pipeline at this moment, so a caller that changes the stamp
  // preference has to do it before calling.
  if (!CVyPrintPipeline::Print({page}, job.device, job.file, title, CVyPrintPipeline::StampWanted(), &why)) {
    say(io, CVyPrintPipeline::IsPdfDevice(job.device)
              ? QStringLiteral("Nothing was printed: the file \"%1\" cannot be written: %2.")
                  .arg(QDir::toNativeSeparators(job.file), why)
              : QStringLiteral("Nothing was printed: %1.").arg(why));
    return false;
  }
  say(io, CVyPrintPipeline::IsPdfDevice(job.device)
            ? QStringLiteral("Printed the layout \"%1\" to \"%2\".")
                .arg(page.layoutName, QDir::toNativeSeparators(job.file))
            : QStringLiteral("Sent the layout \"%1\" to the printer queue \"%2\".")
                .arg(page.layoutName, job.device));
  return true;
}

// Copies the settings into the layout by value. A layout that does not open for write is left
// alone without a message.
void saveToLayout(const OdDbObjectId& layoutId, const OdDbPlotSettings& settings)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
  if (layout.isNull())
    return;
  const OdString name = layout->getLayoutName();
  // Whether the settings belong to model space is itself part of what copyFrom brings over.
  // Without taking the flag first and putting it back, a configuration made from a paper layout
  // would mark the Model layout as paper, or the reverse.
  const bool model = layout->modelType();
  layout->copyFrom(&settings);
  layout->setModelType(model);
  (void)name;
}

// ---- The print dialog: the settings of one configuration, and where it prints.
struct Paper
{
  const char* label;
  const wchar_t* media; // the PDF device's paper
  double width, height; // mm, upright
};
// The order is a contract: the dialog uses the row of its paper box as an index here, and
// askDetails lists its short names in the same order. A new paper must be added in both places.
// Inch papers are given in millimetres, such as 8.5 x 25.4 = 215.9.
const Paper kPapers[] = {
  {"ISO A4 (210 x 297 mm)", L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0},
  {"ISO A3 (297 x 420 mm)", L"ISO_A3_(297.00_x_420.00_MM)", 297.0, 420.0},
  {"ISO A1 (594 x 841 mm)", L"ISO_A1_(594.00_x_841.00_MM)", 594.0, 841.0},
  {"ANSI A (8.5 x 11 in)", L"ANSI_A_(8.50_x_11.00_Inches)", 215.9, 279.4},
  {"ANSI B (11 x 17 in)", L"ANSI_B_(11.00_x_17.00_Inches)", 279.4, 431.8},
};

// Edits one set of plot settings in place. The constructor fills the fields from the settings, and
// apply writes them back on OK or before a preview. Since a preview followed by Cancel has already
// written to the settings, callers must pass a working copy and copy it onward only after the
// dialog is accepted.
class PrintDialog : public QDialog
{
public:
  // withOutput: the file (for PDF) and the preview belong to the dialog, as for PRINT.
  PrintDialog(OdDbDatabase* db, const OdDbObjectId& layoutId, OdDbPlotSettings* settings, bool withOutput,
              QWidget* parent)
    : QDialog(parent), m_db(db), m_layoutId(layoutId), m_settings(settings)
  {
    setObjectName(QStringLiteral("VyPrintDialog"));
    auto* form = new QFormLayout;
    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("device"));
    m_device->addItems(CVyPrintPipeline::DeviceNames());
    m_device->setCurrentText(CVyPrintPipeline::DeviceOfConfigName(qs(settings->getPlotCfgName())));
    form->addRow(tr("Device:"), m_device);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paper"));
    const QSizeF paper = paperOf(*settings);
    // The paper's own shape is kept before its sides are sorted below, because the orientation box
    // needs it.
    const bool wide = paper.width() > paper.height();
    int current = -1;
    for (int i = 0; i < int(sizeof(kPapers) / sizeof(kPapers[0])); ++i) {
      m_paper->addItem(tr(kPapers[i].label));
      // The table holds upright sizes, so the sides are sorted first: 420 x 297 becomes 297 x 420
      // and finds A3.
      const double w = std::min(paper.width(), paper.height()), h = std::max(paper.width(), paper.height());
      if (std::fabs(w - kPapers[i].width) < 0.5 && std::fabs(h - kPapers[i].height) < 0.5)
        current = i;
    }
    // A paper outside the table gets a row of its own after the known ones. Its index lies past
    // the table, which is how apply recognises that the paper is to be kept.
    if (current < 0 && paper.width() > 0.0) {
      m_paper->addItem(
        tr("As the configuration gives it (%1 x %2 mm)").arg(paper.width()).arg(paper.height()));
      current = m_paper->count() - 1;
    }
    // With no match and no paper size at all, the box falls back to the first row, ISO A4.
    m_paper->setCurrentIndex(std::max(0, current));
    form->addRow(tr("Paper size:"), m_paper);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("orientation"));
    m_orientation->addItems({tr("Portrait"), tr("Landscape")});
    const bool turned = settings->plotRotation() == OdDbPlotSettings::k90degrees ||
                        settings->plotRotation() == OdDbPlotSettings::k270degrees;
    // Landscape is a wide paper printed unturned or an upright paper turned by a quarter. A 420 x
    // 297 paper at 0 degrees and a 297 x 420 paper at 90 degrees both show Landscape, while a wide
    // paper at 90 degrees shows Portrait.
    m_orientation->setCurrentIndex(wide != turned ? 1 : 0);
    form->addRow(tr("Orientation:"), m_orientation);
    m_area = new QComboBox(this);
    m_area->setObjectName(QStringLiteral("area"));
    // The rows follow the order of the PlotType values, since the index is cast to that type and
    // back. Sorting or inserting rows would select another area.
    m_area->addItems({tr("Display"), tr("Extents"), tr("Limits"), tr("View"), tr("Window"), tr("Layout")});
    m_area->setCurrentIndex(static_cast<int>(settings->plotType()));
    form->addRow(tr("Print area:"), m_area);
    auto* window = new QHBoxLayout;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    settings->getPlotWindowArea(x0, y0, x1, y1);
    // The range and decimals must be set before the values: a new spin box stops at 99.99 with two
    // decimals, so a corner at 1234.5678 would be cut down without notice.
    for (QDoubleSpinBox** box : {&m_x0, &m_y0, &m_x1, &m_y1}) {
      *box = new QDoubleSpinBox(this);
      (*box)->setRange(-1e9, 1e9);
      (*box)->setDecimals(4);
      window->addWidget(*box);
    }
    m_x0->setValue(x0), m_y0->setValue(y0), m_x1->setValue(x1), m_y1->setValue(y1);
    form->addRow(tr("Window (x1, y1, x2, y2):"), window);
    m_fit = new QCheckBox(tr("Fit to paper"), this);
    m_fit->setObjectName(QStringLiteral("fit"));
    // Standard scale type 0 is the fit; other standard scales appear as their numbers in the two
    // boxes below.
    m_fit->setChecked(settings->useStandardScale() && settings->stdScaleType() == 0);
    form->addRow(tr("Scale:"), m_fit);
    auto* scale = new QHBoxLayout;
    double n = 1.0, d = 1.0;
    settings->getCustomPrintScale(n, d);
    m_numerator = new QDoubleSpinBox(this);
    m_denominator = new QDoubleSpinBox(this);
    // The lower bound keeps zero out of both sides of the scale, so neither a print of no size nor
    // a division by zero can be entered.
    for (QDoubleSpinBox* box : {m_numerator, m_denominator}) {
      box->setRange(1e-6, 1e9);
      box->setDecimals(6);
    }
    m_numerator->setValue(n);
    m_denominator->setValue(d);
    scale->addWidget(m_numerator);
    scale->addWidget(new QLabel(tr("mm ="), this));
    scale->addWidget(m_denominator);
    scale->addWidget(new QLabel(tr("units"), this));
    form->addRow(QString(), scale);
    m_centered = new QCheckBox(tr("Center the print"), this);
    m_centered->setChecked(settings->plotCentered());
    form->addRow(tr("Offset:"), m_centered);
    auto* offset = new QHBoxLayout;
    double ox = 0, oy = 0;
    settings->getPlotOrigin(ox, oy);
    m_offsetX = new QDoubleSpinBox(this);
    m_offsetY = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {m_offsetX, m_offsetY}) {
      box->setRange(-1e5, 1e5);
      box->setDecimals(3);
      offset->addWidget(box);
    }
    m_offsetX->setValue(ox);
    m_offsetY->setValue(oy);
    form->addRow(tr("Offset x, y (mm):"), offset);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("style"));
    m_style->addItems(
      {tr("None"), QStringLiteral("monochrome.ctb"), QStringLiteral("acad.ctb"), QStringLiteral("acad.stb")});
    // A style table that is not in the fixed list is added, so that opening the dialog and
    // pressing OK keeps it. Row 0 stands for no table, and apply turns it back into an empty name.
    const QString style = qs(settings->getCurrentStyleSheet());
    if (!style.isEmpty() && m_style->findText(style) < 0)
      m_style->addItem(style);
    m_style->setCurrentIndex(style.isEmpty() ? 0 : m_style->findText(style));
    form->addRow(tr("Print style table:"), m_style);
    m_lineweights = new QCheckBox(tr("Print with lineweights"), this);
    m_lineweights->setChecked(settings->printLineweights());
    form->addRow(QString(), m_lineweights);
    // These three fields exist just for a dialog that prints. When a named configuration is edited
    // their pointers stay null, which the accessors and the sync step test for.
    if (withOutput) {
      m_file = new QLineEdit(defaultFileName(db, layoutNameOf(layoutId)), this);
      m_file->setObjectName(QStringLiteral("file"));
      form->addRow(tr("File name:"), m_file);
      m_stamp = new QCheckBox(tr("Print stamp on"), this);
      m_stamp->setObjectName(QStringLiteral("stamp"));
      m_stamp->setChecked(CVyPrintPipeline::StampWanted());
      form->addRow(QString(), m_stamp);
      m_save = new QCheckBox(tr("Save changes to the layout"), this);
      form->addRow(QString(), m_save);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (withOutput) {
      // The action role keeps this button from closing the dialog; previewNow decides whether it
      // closes.
      auto* preview = buttons->addButton(tr("Pre&view..."), QDialogButtonBox::ActionRole);
      connect(preview, &QPushButton::clicked, this, [this] { previewNow(); });
    }
    // The dialog closes on OK only when the settings were accepted. Otherwise it stays open with
    // the values typed, so they can be corrected.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      if (apply())
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Enables the fields that have a meaning for the present choices: corners for a window,
    // numbers when not fitting, offsets when not centered, a file name for PDF. It runs on changes
    // of those controls and once at the end, since filling the fields came before the connections.
    auto sync = [this] {
      const bool window = m_area->currentIndex() == OdDbPlotSettings::kWindow;
      for (QDoubleSpinBox* box : {m_x0, m_y0, m_x1, m_y1})
        box->setEnabled(window);
      m_numerator->setEnabled(!m_fit->isChecked());
      m_denominator->setEnabled(!m_fit->isChecked());
      m_offsetX->setEnabled(!m_centered->isChecked());
      m_offsetY->setEnabled(!m_centered->isChecked());
      if (m_file)
        m_file->setEnabled(CVyPrintPipeline::IsPdfDevice(m_device->currentText()));
    };
    connect(m_area, QOverload<int>::of(&QComboBox::currentIndexChanged), this, sync);
    connect(m_device, &QComboBox::currentTextChanged, this, sync);
    connect(m_fit, &QCheckBox::toggled, this, sync);
    connect(m_centered, &QCheckBox::toggled, this, sync);
    sync();
  }

  QString device() const { return m_device->currentText(); }
  // Like the two accessors below, it gives a neutral answer when the dialog was built without
  // output fields. The typed name is made absolute here, so the print does not depend on the
  // running folder.
  QString file() const { return m_file ? absoluteFileName(m_file->text()) : QString(); }
  bool stamp() const { return m_stamp && m_stamp->isChecked(); }
  bool saveChanges() const { return m_save && m_save->isChecked(); }
  // Set when the preview's Print printed: the dialog has done its job.
  bool printedFromPreview = false;
  // Set by the caller that can print. It returns whether the print worked; while it is empty, a
  // print asked for in the preview does nothing.
  std::function<bool(const QString& device, const QString& file)> printFromPreview;

  // The dialog's values into the settings; false, with the reason shown, when they do not fit.
  bool apply()
  {
    // The steps write straight into the settings, so a refusal halfway leaves the earlier ones
    // changed. That does no harm while callers pass a copy: the next OK writes the fields again,
    // and Cancel drops the copy.
    try {
      OdDbPlotSettings* s = m_settings;
      const int paper = m_paper->currentIndex();
      const QString device = m_device->currentText();
      // False for the extra row that stands for the configuration's own paper, and for an empty
      // box.
      const bool known = paper >= 0 && paper < int(sizeof(kPapers) / sizeof(kPapers[0]));
      // For PDF a known paper is set together with the device by its media name; the
      // configuration's own paper goes through applyDevice, which looks for the same size.
      if (CVyPrintPipeline::IsPdfDevice(device)) {
        if (known)
          validator()->setPlotCfgName(s, od(CVyPrintPipeline::ConfigNameOf(device)), kPapers[paper].media);
        else
          applyDevice(s, device);
      } else {
        // A printer queue has no media name in the table, so the size is given in millimetres with
        // margins of 5 mm on the four sides.
        validator()->setPlotCfgName(s, od(device));
        if (known) {
          validator()->setPlotPaperSize(s, kPapers[paper].width, kPapers[paper].height);
          validator()->setMargins(s, 5.0, 5.0, 5.0, 5.0);
        }
      }
      // The size is read back because the device may hold the paper wide or upright. The rotation
      // is then whatever turns that shape into the orientation asked for: upright A4 with
      // Landscape gives 90 degrees, and a wide paper with Landscape gives 0.
      const QSizeF size = paperOf(*s);
      const bool wide = size.width() > size.height();
      const bool landscape = m_orientation->currentIndex() == 1;
      validator()->setPlotRotation(s, wide == landscape ? OdDbPlotSettings::k0degrees
                                                        : OdDbPlotSettings::k90degrees);
      const auto type = static_cast<OdDbPlotSettings::PlotType>(m_area->currentIndex());
      // The corners are stored before the type switches to Window, so the type does not meet an
      // old or empty window.
      if (type == OdDbPlotSettings::kWindow)
        validator()->setPlotWindowArea(s, m_x0->value(), m_y0->value(), m_x1->value(), m_y1->value());
      // The dialog has no field for a view name, so View can be chosen just when the settings
      // already carry one.
      if (type == OdDbPlotSettings::kView && s->getPlotViewName().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("The configuration names no view to print."));
        return false;
      }
      if (type != OdDbPlotSettings::kView)
        validator()->setPlotType(s, type);
      if (m_fit->isChecked())
        validator()->setStdScaleType(s, 0);
      else
        validator()->setCustomPrintScale(s, m_numerator->value(), m_denominator->value());
      validator()->setPlotCentered(s, m_centered->isChecked());
      validator()->setPlotOrigin(s, m_offsetX->value(), m_offsetY->value());
      validator()->setCurrentStyleSheet(s, m_style->currentIndex() == 0 ? OdString()
                                                                        : od(m_style->currentText()));
      s->setPrintLineweights(m_lineweights->isChecked());
      return true;
    } catch (const OdError&) {
      QMessageBox::warning(this, windowTitle(),
                           tr("These settings do not fit the device: check the window and the scale."));
      return false;
    }
  }

private:
  // Previews the values now in the fields, so they are applied first; if they do not fit, apply
  // has shown the reason and no preview opens.
  void previewNow()
  {
    if (!apply())
      return;
    CVyPlPreviewEngine engine;
    engine.setPlotAllowed(true);
    CVyPreviewParameters params;
    params.database = m_db;
    params.layouts.append(m_layoutId);
    // The preview gets its own copy, so the settings that the dialog still edits are not shared
    // with it.
    params.plotSettings.append(copyOf(m_settings));
    // The value 1 is the user's wish to print. The dialog closes only when that print worked;
    // after a failure it stays open, with the reason already on the command line.
    if (engine.Preview(params) == 1 && printFromPreview && printFromPreview(device(), file())) {
      printedFromPreview = true;
      accept();
    }
  }

  OdDbDatabase* m_db;
  OdDbObjectId m_layoutId;
  // Not owned: the caller must hold the settings for as long as the dialog runs.
  OdDbPlotSettings* m_settings;
  QComboBox* m_device = nullptr;
  QComboBox* m_paper = nullptr;
  QComboBox* m_orientation = nullptr;
  QComboBox* m_area = nullptr;
  QDoubleSpinBox *m_x0 = nullptr, *m_y0 = nullptr, *m_x1 = nullptr, *m_y1 = nullptr;
  QCheckBox* m_fit = nullptr;
  QDoubleSpinBox* m_numerator = nullptr;
  QDoubleSpinBox* m_denominator = nullptr;
  QCheckBox* m_centered = nullptr;
  QDoubleSpinBox* m_offsetX = nullptr;
  QDoubleSpinBox* m_offsetY = nullptr;
  QComboBox* m_style = nullptr;
  QCheckBox* m_lineweights = nullptr;
  QLineEdit* m_file = nullptr;
  QCheckBox* m_stamp = nullptr;
  QCheckBox* m_save = nullptr;
};

// Walks from the system services to the current profile's output preferences and gives null as
// soon as one link is absent. PrintStamp refuses in that case, while Print goes on without
// changing the preference.
CVyPreferencesOutput* outputPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Output() : nullptr;
}

// May be null when the program has no active window; the dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

// The detailed questions of -PRINT, each with the settings' value as default. False: refused.
bool askDetails(OdEdCommandContext* context, OdEdUserIO* io, OdDbPlotSettings* s)
{
  // The order of the questions is fixed, as scripts answer them in turn. An empty answer to an
  // optional setting leaves it alone. A refused answer returns at once with the settings partly
  // changed, which is harmless because the caller works on a copy and stops.
  const QSizeF paper = paperOf(*s);
  QString answer = ask(io, QStringLiteral("Enter paper size [A4/A3/A1/ANSI-A/ANSI-B] <%1 x %2 mm>: ")
                             .arg(paper.width())
                             .arg(paper.height()));
  if (!answer.isEmpty()) {
    // The same order as kPapers, whose entry is taken by the index found here. The whole name is
    // compared, letter case aside, so "a3" works and "A" does not.
    static const char* const kNames[] = {"A4", "A3", "A1", "ANSI-A", "ANSI-B"};
    int found = -1;
    for (int i = 0; i < 5; ++i)
      if (answer.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
        found = i;
    if (found < 0) {
      say(io, QStringLiteral("Unknown paper size \"%1\".").arg(answer));
      return false;
    }
    // The PDF device knows its papers by media name, so device and paper are set in one call. A
    // printer queue takes the size in millimetres.
    if (CVyPrintPipeline::IsPdfDevice(CVyPrintPipeline::DeviceOfConfigName(qs(s->getPlotCfgName()))))
      validator()->setPlotCfgName(s, od(CVyPrintPipeline::ConfigNameOf(CVyPrintPipeline::PdfDevice())),
                                  kPapers[found].media);
    else
      validator()->setPlotPaperSize(s, kPapers[found].width, kPapers[found].height);
  }
  // Read again, because the answer above may have replaced the paper and its shape.
  const QSizeF size = paperOf(*s);
  const bool turned =
    s->plotRotation() == OdDbPlotSettings::k90degrees || s->plotRotation() == OdDbPlotSettings::k270degrees;
  // The default shown is what the print would look like: a 297 x 210 paper turned by 90 degrees is
  // Portrait.
  const bool landscape = (size.width() > size.height()) != turned;
  answer = ask(io, QStringLiteral("Enter drawing orientation [Portrait/Landscape] <%1>: ")
                     .arg(landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait")));
  if (!answer.isEmpty()) {
    // A prefix is enough, so "l" and "Land" both mean Landscape. The empty answer was sorted out
    // above and cannot match here.
    const bool wantLandscape = QStringLiteral("landscape").startsWith(answer, Qt::CaseInsensitive);
    if (!wantLandscape && !QStringLiteral("portrait").startsWith(answer, Qt::CaseInsensitive)) {
      say(io, QStringLiteral("Answer Portrait or Landscape."));
      return false;
    }
    // A quarter turn is needed exactly when the paper's shape differs from the orientation wanted:
    // an upright A4 asked for Landscape gets 90 degrees, asked for Portrait 0.
    validator()->setPlotRotation(s, (size.width() > size.height()) == wantLandscape
                                      ? OdDbPlotSettings::k0degrees
                                      : OdDbPlotSettings::k90degrees);
  }
  // In the order of the PlotType values: the current type indexes the list for the prompt, and the
  // index of the answer is cast back to the type.
  static const char* const kAreas[] = {"Display", "Extents", "Limits", "View", "Window", "Layout"};
  answer = ask(io, QStringLiteral("Enter print area [Display/Extents/Limits/View/Window/Layout] <%1>: ")
                     .arg(QLatin1String(kAreas[s->plotType()])));
  if (!answer.isEmpty()) {
    int area = -1;
    for (int i = 0; i < 6; ++i)
      if (QString::fromLatin1(kAreas[i]).startsWith(answer, Qt::CaseInsensitive))
        area = i;
    if (area < 0) {
      say(io, QStringLiteral("Unknown print area \"%1\".").arg(answer));
      return false;
    }
    if (area == OdDbPlotSettings::kView) {
      const QString view = ask(io, QStringLiteral("Enter view name: "));
      validator()->setPlotViewName(s, od(view));
    } else {
      if (area == OdDbPlotSettings::kWindow) {
        // Reads "x,y" into the two numbers and says whether both are usable. Blanks around them
        // are allowed and a third number is ignored, so "10, 20,0" gives 10 and 20. Infinite and
        // undefined values, which the conversion can accept as words, are refused.
        auto corner = [&](const QString& prompt, double& x, double& y) {
          const QStringList xy = ask(io, prompt).split(QLatin1Char(','));
          bool okX = false, okY = false;
          if (xy.size() >= 2) {
            x = xy[0].trimmed().toDouble(&okX);
            y = xy[1].trimmed().toDouble(&okY);
          }
          return okX && okY && std::isfinite(x) && std::isfinite(y);
        };
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A bad first corner ends the questions at once; the second one is not asked.
        if (!corner(QStringLiteral("Enter lower left corner of window <0,0>: "), x0, y0) ||
            !corner(QStringLiteral("Enter upper right corner of window <0,0>: "), x1, y1)) {
          say(io, QStringLiteral("A corner is two numbers: x,y."));
          return false;
        }
        // The window goes in before the type is set to Window below, as in the dialog.
        validator()->setPlotWindowArea(s, x0, y0, x1, y1);
      }
      validator()->setPlotType(s, static_cast<OdDbPlotSettings::PlotType>(area));
    }
  }
  double n = 1.0, d = 1.0;
  s->getCustomPrintScale(n, d);
  // Fit is the standard scale of type 0; otherwise the prompt shows the scale as two numbers, such
  // as 1=50.
  const bool fit = s->useStandardScale() && s->stdScaleType() == 0;
  answer = ask(io, QStringLiteral("Enter print scale (Printed millimeters=Drawing Units) or [Fit] <%1>: ")
                     .arg(fit ? QStringLiteral("Fit") : QStringLiteral("%1=%2").arg(n).arg(d)));
  if (!answer.isEmpty()) {
    if (QStringLiteral("fit").startsWith(answer, Qt::CaseInsensitive)) {
      validator()->setStdScaleType(s, 0);
    } else {
      const QStringList parts = answer.split(QLatin1Char('='));
      // A single number is a scale to one drawing unit, so the missing second part starts out as
      // valid: "2" means 2=1, and "1=50" prints one millimetre for 50 units.
      bool okN = false, okD = parts.size() < 2;
      const double num = parts.value(0).trimmed().toDouble(&okN);
      const double den = parts.size() < 2 ? 1.0 : parts[1].trimmed().toDouble(&okD);
      // Written as not greater than zero, so that an undefined number fails too; a plain test for
      // zero or less would let it through. The finite test refuses an infinite side.
      if (!okN || !okD || !(num > 0.0) || !(den > 0.0) || !std::isfinite(num) || !std::isfinite(den)) {
        say(io, QStringLiteral("A scale is two positive numbers: millimeters=units, or Fit."));
        return false;
      }
      validator()->setCustomPrintScale(s, num, den);
    }
  }
  double ox = 0, oy = 0;
  s->getPlotOrigin(ox, oy);
  answer =
    ask(io, QStringLiteral("Enter print offset (x,y) or [Center] <%1>: ")
              .arg(s->plotCentered() ? QStringLiteral("Center") : QStringLiteral("%1,%2").arg(ox).arg(oy)));
  if (!answer.isEmpty()) {
    if (QStringLiteral("center").startsWith(answer, Qt::CaseInsensitive)) {
      validator()->setPlotCentered(s, true);
    } else {
      const QStringList xy = answer.split(QLatin1Char(','));
      bool okX = false, okY = false;
      // A part that is missing reads as an empty string and fails the conversion, so "5" without a
      // comma is refused instead of taking 0 for y.
      const double x = xy.value(0).trimmed().toDouble(&okX), y = xy.value(1).trimmed().toDouble(&okY);
      if (!okX || !okY) {
        say(io, QStringLiteral("An offset is two numbers: x,y, or Center."));
        return false;
      }
      validator()->setPlotOrigin(s, x, y);
      // A typed offset replaces centering. If the flag stayed on, the offset would compete with
      // it.
      validator()->setPlotCentered(s, false);
    }
  }
  const QString style = qs(s->getCurrentStyleSheet());
  answer = ask(io, QStringLiteral("Enter print style table name or [.] for none <%1>: ")
                     .arg(style.isEmpty() ? QStringLiteral("none") : style));
  // The dot is needed because an empty answer already means keeping the current table.
  if (!answer.isEmpty())
    validator()->setCurrentStyleSheet(s, answer == QLatin1String(".") ? OdString() : od(answer));
  // The current setting is also the default handed to yesNo, so the letter shown in the prompt is
  // what an empty answer gives.
  const int lineweights =
    yesNo(ask(io, QStringLiteral("Print with lineweights? [Yes/No] <%1>: ")
                    .arg(s->printLineweights() ? QStringLiteral("Y") : QStringLiteral("N"))),
          s->printLineweights());
  if (lineweights < 0) {
    say(io, QStringLiteral("Answer Yes or No."));
    return false;
  }
  s->setPrintLineweights(lineweights == 1);
  (void)context;
  return true;
}
} // namespace

// Asks the print questions in a fixed order: detail, layout, device, the details if wanted, the
// file for PDF, saving, proceeding. The changes stay in a copy of the layout's settings until the
// end, so a cancel or a wrong answer on the way leaves the drawing unchanged.
int PrintCommandLine(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || !io)
    return RTERROR;
  try {
    const int detailed =
      yesNo(ask(io, QStringLiteral("Detailed print configuration? [Yes/No] <No>: ")), false);
    if (detailed < 0) {
      say(io, QStringLiteral("Answer Yes or No."));
      return RTERROR;
    }
    const QString current = layoutNameOf(db->currentLayoutId());
    QString layoutName;
    // A question mark lists the layouts and asks again; another answer, even an empty one, leaves
    // the loop.
    for (;;) {
      layoutName = ask(io, QStringLiteral("Enter a layout name or [?] <%1>: ").arg(current));
      if (layoutName != QLatin1String("?"))
        break;
      say(io, QStringLiteral("Layouts: %1").arg(layoutNames(db).join(QStringLiteral(", "))));
    }
    if (layoutName.isEmpty())
      layoutName = current;
    const OdDbObjectId layoutId = db->findLayoutNamed(od(layoutName));
    if (layoutId.isNull()) {
      say(io, QStringLiteral("Nothing was printed: the drawing has no layout \"%1\".").arg(layoutName));
      return RTERROR;
    }
    OdDbPlotSettingsPtr settings = settingsOfLayout(layoutId);
    // The stored configuration name is translated into the device name users see, so the default
    // can be compared with the answer and with the list of devices.
    const QString ownDevice = CVyPrintPipeline::DeviceOfConfigName(qs(settings->getPlotCfgName()));
    QString device;
    for (;;) {
      device = ask(io, QStringLiteral("Enter an output device name or [?] <%1>: ").arg(ownDevice));
      if (device != QLatin1String("?"))
        break;
      say(io, QStringLiteral("Devices: %1").arg(CVyPrintPipeline::DeviceNames().join(QStringLiteral(", "))));
    }
    if (device.isEmpty())
      device = ownDevice;
    const QStringList devices = CVyPrintPipeline::DeviceNames();
    // Spellings that the pipeline takes for PDF are replaced by its one name, so the comparison
    // with the layout's own device below works. Other devices must match a listed name exactly,
    // letter case included.
    if (CVyPrintPipeline::IsPdfDevice(device)) {
      device = CVyPrintPipeline::PdfDevice();
    } else if (!devices.contains(device)) {
      // The list includes PDF, so more than one entry means that printer queues exist. With PDF
      // alone the message says why no other name can work.
      say(io,
          devices.size() > 1
            ? QStringLiteral("Nothing was printed: there is no output device \"%1\" (devices: %2).")
                .arg(device, devices.join(QStringLiteral(", ")))
            : QStringLiteral("Nothing was printed: there is no output device \"%1\"; no printer queue is set "
                             "up on this system, only PDF.")
                .arg(device));
      return RTERROR;
    }
    // The layout's own device keeps its paper as the layout has it.
    if (device != ownDevice)
      applyDevice(settings.get(), device);
    // Asked after the device is set, since the paper question offers and stores sizes in the way
    // that device needs.
    if (detailed == 1 && !askDetails(context, io, settings.get()))
      return RTERROR;
    QString file;
    if (CVyPrintPipeline::IsPdfDevice(device)) {
      const QString proposed = defaultFileName(db, layoutName);
      const QString answer =
        ask(io, QStringLiteral("Enter file name <%1>: ").arg(QFileInfo(proposed).fileName()));
      // A typed name may be relative, and the suffix is added when it is missing: "out" becomes
      // "out.pdf", while "out.PDF" stays.
      file = answer.isEmpty() ? proposed : absoluteFileName(answer);
      if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    }
    // Both answers are read before either is judged, so a script's answers keep their places. The
    // defaults differ: No for saving, Yes for printing.
    const int save =
      yesNo(ask(io, QStringLiteral("Save changes to the print configuration [Yes/No]? <N>: ")), false);
    const int proceed = yesNo(ask(io, QStringLiteral("Proceed with the print [Yes/No] <Y>: ")), true);
    if (save < 0 || proceed < 0) {
      say(io, QStringLiteral("Answer Yes or No."));
      return RTERROR;
    }
    // Saving comes before the decision to print, so Yes to saving and No to proceeding changes the
    // layout without a print.
    if (save == 1)
      saveToLayout(layoutId, *settings);
    if (proceed == 0) {
      say(io, QStringLiteral("Nothing was printed."));
      return RTNORM;
    }
    return runPrint(io, db, PrintJob{layoutId, settings, device, file}) ? RTNORM : RTERROR;
  } catch (const OdError& error) {
    // An invalid value comes from settings that the device refuses and is reported as an error.
    // Other OdErrors end the command as cancelled, which is how a cancelled question arrives.
    if (error.code() == eInvalidInput) {
      say(io, QStringLiteral("Nothing was printed: a value does not fit the device."));
      return RTERROR;
    }
    return RTCAN;
  }
}

// The dialog form of the print, on the current layout. The dialog edits a copy of the layout's
// settings, and that same copy is then printed, saved to the layout, or dropped on Cancel.
int Print(OdEdCommandContext* context)
{
  if (noDialogs())
    return PrintCommandLine(context);
  OdDbDatabase* db = databaseOf(context);
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || !io)
    return RTERROR;
  const OdDbObjectId layoutId = db->currentLayoutId();
  OdDbPlotSettingsPtr settings = settingsOfLayout(layoutId);
  if (settings.isNull())
    return RTERROR;
  PrintDialog dialog(db, layoutId, settings.get(), true, dialogParent());
  dialog.setWindowTitle(QStringLiteral("Print - %1").arg(layoutNameOf(layoutId)));
  bool printed = false;
  // Called while the dialog is still open, after its fields were applied to these settings. The
  // job shares the same object, so the preview's Print uses the values just shown.
  dialog.printFromPreview = [&](const QString& device, const QString& file) {
    printed = runPrint(io, db, PrintJob{layoutId, settings, device, file});
    return printed;
  };
  if (dialog.exec() != QDialog::Accepted)
    return RTCAN;
  // Done for a print from the preview as well as for OK, since both close the dialog as accepted.
  if (dialog.saveChanges())
    saveToLayout(layoutId, *settings);
  // The preview has printed already; going on would print the same page a second time.
  if (dialog.printedFromPreview)
    return printed ? RTNORM : RTERROR;
  // The stamp box of the dialog is the Output preference's switch.
  if (CVyPreferencesOutput* output = outputPreferences())
    output->SetPlotStampDisplayPlotStamp(dialog.stamp());
  // runPrint asks the pipeline for the stamp and not the dialog, so the preference has to be
  // written before this call.
  return runPrint(io, db, PrintJob{layoutId, settings, dialog.device(), dialog.file()}) ? RTNORM : RTERROR;
}

// Prints the current layout without questions, with its stored settings and device, and with the
// proposed file name for PDF. The preview command calls it when the user chooses to print; false
// means nothing was printed.
bool PrintCurrentLayout(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || !io)
    return false;
  const OdDbObjectId layoutId = db->currentLayoutId();
  OdDbPlotSettingsPtr settings = settingsOfLayout(layoutId);
  if (settings.isNull())
    return false;
  const QString device = CVyPrintPipeline::DeviceOfConfigName(qs(settings->getPlotCfgName()));
  return runPrint(io, db, PrintJob{layoutId, settings, device, defaultFileName(db, layoutNameOf(layoutId))});
}

namespace
{
// Lists the drawing's named print configurations and works on them directly: a finished New,
// Modify, Set Current or Delete has already changed the drawing, and Close has nothing to undo.
// The handlers that change something end in refresh, so the list and the line above it match the
// drawing.
class ConfigurationManager : public QDialog
{
public:
  ConfigurationManager(OdDbDatabase* db, const OdDbObjectId& layoutId, QWidget* parent)
    : QDialog(parent), m_db(db), m_layoutId(layoutId)
  {
    setObjectName(QStringLiteral("VyPrintConfigurationManager"));
    setWindowTitle(tr("Print Configuration Manager"));
    m_current = new QLabel(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("configurations"));
    auto* buttons = new QVBoxLayout;
    // Buttons in a dialog react to Enter by default; that is switched off so that Enter in the
    // list does not start one of them. The button is returned for those that sync has to enable
    // and disable.
    auto add = [&](const QString& text, std::function<void()> slot) {
      auto* button = new QPushButton(text, this);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, slot);
      buttons->addWidget(button);
      return button;
    };
    add(tr("&New..."), [this] { newConfiguration(); });
    m_modify = add(tr("&Modify..."), [this] { modify(); });
    m_setCurrent = add(tr("&Set Current"), [this] { setCurrent(); });
    m_delete = add(tr("&Delete"), [this] { remove(); });
    buttons->addStretch();
    add(tr("&Close"), [this] { accept(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addLayout(row);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { sync(); });
    // An empty name asks for no particular row, so the first configuration, if there is one, is
    // selected.
    refresh(QString());
  }

private:
  // Empty without a current row. sync and remove rely on that to tell that there is nothing to act
  // on.
  QString selected() const { return m_list->currentItem() ? m_list->currentItem()->text() : QString(); }

  void refresh(const QString& select)
  {
    // The list is read anew from the drawing, so the old selection is lost and the caller names
    // the row to select. The name is matched without regard to letter case; if it is not found,
    // the first row is taken.
    m_list->clear();
    m_list->addItems(configurationNames(m_db));
    const QList<QListWidgetItem*> found = m_list->findItems(select, Qt::MatchFixedString);
    if (!found.isEmpty())
      m_list->setCurrentItem(found.front());
    else if (m_list->count() > 0)
      m_list->setCurrentRow(0);
    OdDbLayoutPtr layout = OdDbLayout::cast(m_layoutId.openObject());
    const QString own = layout.isNull() ? QString() : qs(layout->getPlotSettingsName());
    m_current->setText(tr("Current print configuration of the layout \"%1\": %2")
                         .arg(layoutNameOf(m_layoutId), own.isEmpty() ? tr("<none>") : own));
    // Called directly as well as through the list's signal, because an empty drawing may cause no
    // change of row and the buttons must still be disabled.
    sync();
  }

  void sync()
  {
    const bool any = !selected().isEmpty();
    m_modify->setEnabled(any);
    m_setCurrent->setEnabled(any);
    m_delete->setEnabled(any);
  }

  // The dictionary is opened for read even when the entry is wanted for write, since changing an
  // entry does not change the dictionary. Callers test for null.
  OdDbPlotSettingsPtr named(const QString& name, OdDb::OpenMode mode) const
  {
    OdDbDictionaryPtr dictionary = configurations(m_db, OdDb::kForRead);
    return dictionary.isNull() ? OdDbPlotSettingsPtr()
                               : OdDbPlotSettings::cast(dictionary->getAt(od(name)).openObject(mode));
  }

  void newConfiguration()
  {
    bool ok = false;
    const QString name =
      QInputDialog::getText(this, tr("New Print Configuration"), tr("New configuration name:"),
                            QLineEdit::Normal, QString(), &ok)
        .trimmed();
    // Cancel and a blank name both end here without a message.
    if (!ok || name.isEmpty())
      return;
    // Checked before the settings dialog opens, so that a name which cannot be stored does not
    // cost the user the work done there.
    if (name.size() > 255 || name.contains(QRegularExpression(QStringLiteral("[<>/\\\\\":;?*|,=`]")))) {
      QMessageBox::warning(this, windowTitle(), tr("\"%1\" is not a valid configuration name.").arg(name));
      return;
    }
    // Names that differ just in letter case count as the same. Without this test, storing under an
    // existing name would replace that configuration.
    if (configurationNames(m_db).contains(name, Qt::CaseInsensitive)) {
      QMessageBox::warning(this, windowTitle(), tr("A configuration named \"%1\" exists already.").arg(name));
      return;
    }
    // A new configuration starts from the settings of the current layout, copied so that the
    // layout stays as it is.
    OdDbPlotSettingsPtr settings = settingsOfLayout(m_layoutId);
    if (settings.isNull())
      return;
    PrintDialog dialog(m_db, m_layoutId, settings.get(), false, this);
    dialog.setWindowTitle(tr("Print Configuration - %1").arg(name));
    if (dialog.exec() != QDialog::Accepted)
      return;
    // The settings carry their own name besides the dictionary key. Both are set to the same text,
    // because the layout later shows the name taken from the settings.
    settings->setPlotSettingsName(od(name));
    // Opened for write just now, after the dialog was accepted, so a cancelled New does not create
    // the dictionary in a drawing that lacks one.
    OdDbDictionaryPtr dictionary = configurations(m_db, OdDb::kForWrite);
    if (dictionary.isNull())
      return;
    dictionary->setAt(od(name), settings.get());
    refresh(name);
  }

  void modify()
  {
    const QString name = selected();
    OdDbPlotSettingsPtr stored = named(name, OdDb::kForWrite);
    if (stored.isNull())
      return;
    // The dialog edits a copy, because a preview inside it writes to its settings even if the user
    // then cancels. The stored configuration changes after OK.
    OdDbPlotSettingsPtr work = copyOf(stored.get());
    PrintDialog dialog(m_db, m_layoutId, work.get(), false, this);
    dialog.setWindowTitle(tr("Print Configuration - %1").arg(name));
    if (dialog.exec() != QDialog::Accepted)
      return;
    stored->copyFrom(work.get());
    // copyFrom can bring the copy's name along, so the name is set again to match the dictionary
    // key.
    stored->setPlotSettingsName(od(name));
    refresh(name);
  }

  void setCurrent()
  {
    const QString name = selected();
    OdDbPlotSettingsPtr stored = named(name, OdDb::kForRead);
    if (stored.isNull())
      return;
    // The layout receives a copy of the values, name included, and refresh shows that name.
    // Changing the configuration later does not change the layout until it is set as current
    // again.
    saveToLayout(m_layoutId, *stored);
    refresh(name);
  }

  void remove()
  {
    const QString name = selected();
    // The question is skipped for an empty selection, and an answer other than Yes leaves the
    // drawing alone.
    if (name.isEmpty() ||
        QMessageBox::question(this, windowTitle(), tr("Delete the print configuration \"%1\"?").arg(name)) !=
          QMessageBox::Yes)
      return;
    OdDbDictionaryPtr dictionary = configurations(m_db, OdDb::kForWrite);
    if (!dictionary.isNull())
      dictionary->remove(od(name));
    // The deleted name is gone, so the selection goes to the first remaining row.
    refresh(QString());
  }

  OdDbDatabase* m_db;
  OdDbObjectId m_layoutId;
  QLabel* m_current = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_setCurrent = nullptr;
  QPushButton* m_delete = nullptr;
};
} // namespace

// Opens the manager for the current layout. The manager changes the drawing as it goes, so the
// command returns the same result however the window was closed.
int PrintConfiguration(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || !io)
    return RTERROR;
  if (noDialogs()) {
    // Without a window the manager lists what the drawing keeps.
    const QStringList names = configurationNames(db);
    say(io, names.isEmpty()
              ? QStringLiteral("The drawing has no named print configurations.")
              : QStringLiteral("Print configurations: %1").arg(names.join(QStringLiteral(", "))));
    return RTNORM;
  }
  try {
    ConfigurationManager manager(db, db->currentLayoutId(), dialogParent());
    manager.exec();
  } catch (const OdError&) {
    say(io, QStringLiteral("The print configurations could not be changed."));
    return RTERROR;
  }
  return RTNORM;
}

namespace
{
// Edits the print stamp preferences. The constructor reads them into the fields and store writes
// them back on OK, so Cancel leaves the preferences untouched.
class PrintStampDialog : public QDialog
{
public:
  PrintStampDialog(CVyPreferencesOutput* output, QWidget* parent) : QDialog(parent), m_output(output)
  {
    setObjectName(QStringLiteral("VyPrintStampDialog"));
    setWindowTitle(tr("Print Stamp"));
    auto* form = new QFormLayout;
    m_on = new QCheckBox(tr("Print stamp on"), this);
    m_on->setChecked(output->GetPlotStampDisplayPlotStamp());
    form->addRow(m_on);
    // One row of a small table that ties a member to its label and its present value, so the loop
    // below can create the boxes. The label is marked for translation in the table and translated
    // when the box is made.
    struct Field
    {
      QCheckBox** box;
      const char* text;
      bool value;
    };
    const Field fields[] = {
      {&m_drawing, QT_TR_NOOP("Drawing name"), output->GetPlotStampDisplayDrawingName()},
      {&m_layout, QT_TR_NOOP("Layout name"), output->GetPlotStampDisplayLayoutName()},
      {&m_date, QT_TR_NOOP("Date and time"), output->GetPlotStampDisplayDate()},
      {&m_login, QT_TR_NOOP("Login name"), output->GetPlotStampDisplayLoginName()},
      {&m_device, QT_TR_NOOP("Device name"), output->GetPlotStampDisplayPlotDeviceName()},
      {&m_paper, QT_TR_NOOP("Paper size"), output->GetPlotStampDisplayPaperSize()},
      {&m_scale, QT_TR_NOOP("Print scale"), output->GetPlotStampDisplayPlotScale()},
    };
    for (const Field& f : fields) {
      *f.box = new QCheckBox(tr(f.text), this);
      (*f.box)->setChecked(f.value);
      form->addRow(*f.box);
    }
    m_user = new QLineEdit(output->GetPlotStampUserFields().toQString(), this);
    m_user->setMaxLength(256);
    form->addRow(tr("User field:"), m_user);
    m_location = new QComboBox(this);
    m_location->addItems({tr("Top left"), tr("Top right"), tr("Bottom left"), tr("Bottom right")});
    // A stored number outside the four rows is pulled to the nearest one: 7 selects Bottom right,
    // and -1 Top left. The row index is the value stored later, so the order of the rows matters.
    m_location->setCurrentIndex(std::clamp(output->GetPlotStampLocation(), 0, 3));
    form->addRow(tr("Location:"), m_location);
    m_orientation = new QComboBox(this);
    m_orientation->addItems({tr("Horizontal"), tr("Vertical")});
    m_orientation->setCurrentIndex(output->GetPlotStampOrientation() != 0 ? 1 : 0);
    form->addRow(tr("Orientation:"), m_orientation);
    m_upsideDown = new QCheckBox(tr("Upside down"), this);
    m_upsideDown->setChecked(output->GetPlotStampUpsideDown());
    form->addRow(QString(), m_upsideDown);
    m_units = new QComboBox(this);
    m_units->addItems({tr("Inches"), tr("Millimeters"), tr("Pixels")});
    m_units->setCurrentIndex(std::clamp(output->GetPlotStampUnits(), 0, 2));
    form->addRow(tr("Units:"), m_units);
    m_offsetX = new QDoubleSpinBox(this);
    m_offsetY = new QDoubleSpinBox(this);
    m_size = new QDoubleSpinBox(this);
    // The range comes before the values, since a new spin box would cut an offset of 250 down to
    // 99.99.
    for (QDoubleSpinBox* box : {m_offsetX, m_offsetY, m_size}) {
      box->setRange(0.0, 1000.0);
      box->setDecimals(2);
    }
    // Raised after the common range, so offsets may be zero but the text height may not.
    m_size->setMinimum(0.1);
    // Pixels have their own offsets and height in the preferences, apart from those for inches and
    // millimetres. The fields show the set that belongs to the stored units.
    const bool pixels = output->GetPlotStampUnits() == 2;
    m_offsetX->setValue(pixels ? output->GetPlotStampPixelOffsetX() : output->GetPlotStampOffsetX());
    m_offsetY->setValue(pixels ? output->GetPlotStampPixelOffsetY() : output->GetPlotStampOffsetY());
    m_size->setValue(pixels ? output->GetPlotStampPixelFontSize() : output->GetPlotStampFontSize());
    form->addRow(tr("X offset:"), m_offsetX);
    form->addRow(tr("Y offset:"), m_offsetY);
    m_font = new QLineEdit(output->GetPlotStampFontName().toQString(), this);
    m_font->setMaxLength(128);
    form->addRow(tr("Font:"), m_font);
    form->addRow(tr("Text height:"), m_size);
    m_single = new QCheckBox(tr("Single line"), this);
    m_single->setChecked(output->GetPlotStampOnSingleLine());
    form->addRow(QString(), m_single);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      // The fields limit what can be entered, so nothing is checked here and OK closes the dialog.
      store();
      accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
  }

private:
  // Writes the fields in one go. Rows of the boxes are stored as numbers, so they must keep the
  // order in which the constructor added them.
  void store()
  {
    CVyPreferencesOutput* o = m_output;
    o->SetPlotStampDisplayPlotStamp(m_on->isChecked());
    o->SetPlotStampDisplayDrawingName(m_drawing->isChecked());
    o->SetPlotStampDisplayLayoutName(m_layout->isChecked());
    o->SetPlotStampDisplayDate(m_date->isChecked());
    o->SetPlotStampDisplayLoginName(m_login->isChecked());
    o->SetPlotStampDisplayPlotDeviceName(m_device->isChecked());
    o->SetPlotStampDisplayPaperSize(m_paper->isChecked());
    o->SetPlotStampDisplayPlotScale(m_scale->isChecked());
    o->SetPlotStampUserFields(CVyString(m_user->text()));
    o->SetPlotStampLocation(m_location->currentIndex());
    o->SetPlotStampOrientation(m_orientation->currentIndex());
    o->SetPlotStampUpsideDown(m_upsideDown->isChecked());
    o->SetPlotStampUnits(m_units->currentIndex());
    // The units chosen at this moment decide which set is written; the other set keeps its earlier
    // values.
    if (m_units->currentIndex() == 2) {
      o->SetPlotStampPixelOffsetX(m_offsetX->value());
      o->SetPlotStampPixelOffsetY(m_offsetY->value());
      o->SetPlotStampPixelFontSize(m_size->value());
    } else {
      o->SetPlotStampOffsetX(m_offsetX->value());
      o->SetPlotStampOffsetY(m_offsetY->value());
      o->SetPlotStampFontSize(m_size->value());
    }
    o->SetPlotStampFontName(CVyString(m_font->text()));
    o->SetPlotStampOnSingleLine(m_single->isChecked());
  }

  // Belongs to the current profile and not to the dialog, so it has to stay valid while the dialog
  // runs.
  CVyPreferencesOutput* m_output;
  // These pointers have no initial value and are set in the constructor, those from m_drawing to
  // m_scale through the field table. A box left out of that table would be read uninitialized in
  // store.
  QCheckBox *m_on, *m_drawing, *m_layout, *m_date, *m_login, *m_device, *m_paper, *m_scale, *m_upsideDown,
    *m_single;
  QLineEdit *m_user, *m_font;
  QComboBox *m_location, *m_orientation, *m_units;
  QDoubleSpinBox *m_offsetX, *m_offsetY, *m_size;
};
} // namespace

int PrintStamp(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyPreferencesOutput* output = outputPreferences();
  if (!io || !output)
    return RTERROR;
  // Without a window the command offers just the switch for the stamp; the other stamp settings
  // keep their values. An empty answer writes the current state back.
  if (noDialogs()) {
    const int on = yesNo(
      ask(io, QStringLiteral("Print stamp on? [Yes/No] <%1>: ")
                .arg(output->GetPlotStampDisplayPlotStamp() ? QStringLiteral("Y") : QStringLiteral("N"))),
      output->GetPlotStampDisplayPlotStamp());
    if (on < 0) {
      say(io, QStringLiteral("Answer Yes or No."));
      return RTERROR;
    }
    output->SetPlotStampDisplayPlotStamp(on == 1);
    return RTNORM;
  }
  PrintStampDialog dialog(output, dialogParent());
  return dialog.exec() == QDialog::Accepted ? RTNORM : RTCAN;
}

// Lets the user choose which named configurations of a page layout file are offered as overrides
// for a sheet set. The file and the set name come as two answers; the set name serves just for the
// title and the message. The choice is stored for the file and not for the set.
int SsmPageLayout(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  QString file, setName;
  try {
    file = absoluteFileName(ask(io, QStringLiteral("Page layout file: ")));
    setName = ask(io, QStringLiteral("Sheet set name: "));
  } catch (const OdError&) {
    return RTCAN;
  }
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  OdDbDatabasePtr db;
  // A file that is not there, a missing host and a failed read all leave the database null, so one
  // message below covers them. The class name in the call picks the base class's readFile even if
  // the host overrides it.
  try {
    if (host && QFileInfo(file).isFile())
      db = host->OdDbHostAppServices::readFile(od(file));
  } catch (const OdError&) {
  }
  if (db.isNull()) {
    say(io,
        QStringLiteral("The page layout file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(file)));
    return RTERROR;
  }
  const QStringList names = configurationNames(db.get());
  if (names.isEmpty()) {
    say(io, QStringLiteral("The page layout file \"%1\" has no named print configurations.")
              .arg(QDir::toNativeSeparators(file)));
    return RTERROR;
  }
  // The choice made before; every configuration until one was made.
  QStringList chosen;
  // The return value tells a choice of nothing from no choice at all. A stored empty choice stays
  // empty, and a file without one starts with its configurations ticked.
  const bool hadChoice = CVySheetGroupInterface::ReadPageLayoutChoice(file, &chosen);
  if (!hadChoice)
    chosen = names;
  if (!noDialogs()) {
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("VySsmPageLayoutDialog"));
    dialog.setWindowTitle(QStringLiteral("Page Layouts of %1").arg(setName));
    auto* list = new QListWidget(&dialog);
    for (const QString& name : names) {
      auto* item = new QListWidgetItem(name, list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // The rows come from the file and not from the stored choice, so a chosen name that the file
      // no longer has disappears. Letter case is ignored when the two are compared.
      item->setCheckState(chosen.contains(name, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
      new QLabel(QObject::tr("The print configurations offered to override the sheets' own:"), &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
      return RTCAN;
    // The choice is rebuilt from the ticks in the order of the rows. With no row ticked an empty
    // list is stored, which the next run reads as a choice of none.
    chosen.clear();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked)
        chosen << list->item(i)->text();
    CVySheetGroupInterface::WritePageLayoutChoice(file, chosen);
  } else {
    // A script lists the choice; it changes it only through the dialog.
    QStringList offered;
    // Keeps the names that the file still has, spelled and ordered as in the file, so that the
    // message lists real configurations. Nothing is stored on this path.
    for (const QString& name : names)
      if (chosen.contains(name, Qt::CaseInsensitive))
        offered << name;
    chosen = offered;
  }
  say(io, QStringLiteral("Page layout overrides of \"%1\": %2")
            .arg(setName, chosen.isEmpty() ? QStringLiteral("none") : chosen.join(QStringLiteral(", "))));
  return RTNORM;
}
} // namespace vycommands
