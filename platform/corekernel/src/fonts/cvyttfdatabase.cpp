/*
 * Indexes the installed TrueType and OpenType faces by family and picks one for a font descriptor.
 * The first call of instance() lists the fonts through fontconfig and adds each usable face under
 * its normalised family name; later calls reuse that result. Lookups return pointers into the
 * index, not copies, so they must not outlive the database.
 */
#include "cvyttfdatabase.h"

#include <fontconfig/fontconfig.h>

#include <QFileInfo>

#include "DbHostAppServices.h"

namespace
{
QString keyOf(const CVyString& family) { return family.toQString().trimmed().toUpper(); }

// Reads the first value only, so a font with several family names is indexed under the first of
// them. A missing property gives an empty string.
CVyString fcText(FcPattern* pattern, const char* object)
{
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
    return CVyString();
  return CVyString(QString::fromUtf8(reinterpret_cast<const char*>(value)));
}

int fcInt(FcPattern* pattern, const char* object, int fallback)
{
  int value = fallback;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool isTrueTypeFile(const CVyString& file)
{
  const QString suffix = QFileInfo(file.toQString()).suffix().toLower();
  return suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc") || suffix == QLatin1String("otf");
}
} // namespace

CVyTTFDatabase* CVyTTFDatabase::instance()
{
  // Read once; fontconfig's own configuration is not touched again in the run.
  static std::unique_ptr<CVyTTFDatabase> database = []() -> std::unique_ptr<CVyTTFDatabase> {
    FcConfig* config = FcInitLoadConfigAndFonts();
    // The null is stored in the static as well, so later calls return null without another try,
    // and callers must test for it.
    if (!config)
      return nullptr;
    std::unique_ptr<CVyTTFDatabase> made(new CVyTTFDatabase());
    FcPattern* pattern = FcPatternCreate();
    // The empty pattern matches every font, and the results carry only the properties named here.
    // One read below but not listed would silently take its fallback.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_WEIGHT, FC_SLANT, FC_INDEX, nullptr);
    if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        CVyTTFStyle style;
        style.familyName = fcText(fonts->fonts[i], FC_FAMILY);
        style.styleName = fcText(fonts->fonts[i], FC_STYLE);
        style.fontFile = fcText(fonts->fonts[i], FC_FILE);
        // Semibold (180) is below FC_WEIGHT_BOLD (200) and counts as not bold; on the next line
        // oblique counts as italic, being other than roman.
        style.bold = fcInt(fonts->fonts[i], FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD;
        style.italic = fcInt(fonts->fonts[i], FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        // For example, 0x20001 gives face 1.
        style.faceIndex = fcInt(fonts->fonts[i], FC_INDEX, 0) & 0xFFFF; // the upper bits name variations
        if (!style.familyName.isEmpty() && isTrueTypeFile(style.fontFile))
          made->add(style);
      }
      FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return made;
  }();
  return database.get();
}

CVyTTFDatabase::CVyTTFDatabase() = default;

CVyTTFDatabase::CVyTTFDatabase(std::vector<CVyTTFStyle> styles)
{
  for (const CVyTTFStyle& style : styles)
    add(style);
}

CVyTTFDatabase::~CVyTTFDatabase() = default;

void CVyTTFDatabase::add(const CVyTTFStyle& style)
{
  // The first style of a family creates its entry, and its spelling becomes the name shown;
  // "Arial" and "ARIAL" share one entry.
  CVyTTFFamily& family = m_families[keyOf(style.familyName)];
  if (family.name.isEmpty())
    family.name = style.familyName;
  family.styles.push_back(style);
}

const CVyTTFFamily* CVyTTFDatabase::getFamily(const CVyString& family) const
{
  auto it = m_families.find(keyOf(family));
  return it == m_families.end() ? nullptr : &it->second;
}

// Gathers candidates by typeface, or by file when no typeface is given, then returns the first
// whose bold and italic flags both agree. Failing that, exact gives null; otherwise the face with
// the fewest differing flags wins, the earlier one on a tie.
const CVyTTFStyle* CVyTTFDatabase::findByDescriptor(const OdTtfDescriptor& descriptor, bool exact) const
{
  const CVyString file(descriptor.fileName());
  std::vector<const CVyTTFStyle*> candidates;
  if (descriptor.typeface().isEmpty()) {
    // Only a file: the faces read from it.
    if (file.isEmpty())
      return nullptr;
    for (const auto& entry : m_families)
      for (const CVyTTFStyle& style : entry.second.styles)
        if (style.isFromFile(file))
          candidates.push_back(&style);
  } else {
    const CVyTTFFamily* family = getFamily(CVyString(descriptor.typeface()));
    if (!family)
      return nullptr;
    // A family spread over several files: the faces of the named file first.
    for (const CVyTTFStyle& style : family->styles)
      if (!file.isEmpty() && style.isFromFile(file))
        candidates.push_back(&style);
    // The remaining faces follow, so one with the right flags in another file still beats an
    // inexact one in the named file.
    for (const CVyTTFStyle& style : family->styles)
      if (file.isEmpty() || !style.isFromFile(file))
        candidates.push_back(&style);
  }
  const CVyTTFStyle* closest = nullptr;
  // At most two flags can differ, so 3 lets the first candidate in. With bold italic wanted, a
  // regular face (2 misses) is taken first and then replaced by a bold one (1 miss).
  int closestMisses = 3;
  for (const CVyTTFStyle* candidate : candidates) {
    const CVyTTFStyle& style = *candidate;
    const int misses = (style.bold != descriptor.isBold() ? 1 : 0) + (style.italic != descriptor.isItalic() ? 1 : 0);
    if (misses == 0)
      return &style;
    if (misses < closestMisses) {
      closest = &style;
      closestMisses = misses;
    }
  }
  return exact ? nullptr : closest;
}

std::vector<CVyString> CVyTTFDatabase::familyNames() const
{
  std::vector<CVyString> names;
  for (const auto& entry : m_families)
    names.push_back(entry.second.name);
  return names;
}

CVyString CVyTTFStyle::fileName() const { return CVyString(QFileInfo(fontFile.toQString()).fileName()); }

bool CVyTTFStyle::isFromFile(const CVyString& file) const
{
  // Directories are dropped on both sides, so a bare "arial.ttf" finds the face wherever it is
  // installed.
  const QString wanted = QFileInfo(file.toQString()).fileName();
  return !wanted.isEmpty() && QFileInfo(fontFile.toQString()).fileName().compare(wanted, Qt::CaseInsensitive) == 0;
}
