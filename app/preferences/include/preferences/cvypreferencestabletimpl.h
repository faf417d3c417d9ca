/*
 * Keeps the tablet page as eighteen independent texts, a left and a right one for the window and
 * for each of eight sections. Load fills them from a settings store, the getters and setters
 * convert between the QString fields and the CVyString of the interface, and Save hands them back
 * to a store. The accessors neither parse nor compare the texts, so whoever reads a value must be
 * ready for any content.
 */
#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

// Load and Save take the store by pointer, so its full type is not needed to include this header.
class CVySettingsImpl;

// The tablet page: the window and eight sections, each a left and a right text that is kept as given.
// Settings group "preferences_tablet"; a key missing from the settings takes its default on Load.
class CVyPreferencesTabletImpl : public CVyPreferencesTablet
{
public:
  CVyPreferencesTabletImpl() = default;
  // Virtual through the base class, so the eighteen strings are released even when the page is
  // deleted by a base pointer.
  ~CVyPreferencesTabletImpl() override = default;

  // Returned by value, so a caller that changes the result does not change the page; it has to
  // pass the new text to the setter.
  CVyString GetWindowLeft() const override { return CVyString(m_WindowLeft); }
  // Nothing is checked or trimmed, here or in the setters below: "10,20" comes back as "10,20",
  // and an empty text stays empty and does not turn back into "0,0".
  void SetWindowLeft(const CVyString& value) override { m_WindowLeft = value.toQString(); }
  CVyString GetWindowRight() const override { return CVyString(m_WindowRight); }
  // The left text is not consulted, so a pair can be set in either order and is briefly half new,
  // half old between the two calls.
  void SetWindowRight(const CVyString& value) override { m_WindowRight = value.toQString(); }
  CVyString GetSectOneLeft() const override { return CVyString(m_SectOneLeft); }
  void SetSectOneLeft(const CVyString& value) override { m_SectOneLeft = value.toQString(); }
  CVyString GetSectOneRight() const override { return CVyString(m_SectOneRight); }
  void SetSectOneRight(const CVyString& value) override { m_SectOneRight = value.toQString(); }
  CVyString GetSectTwoLeft() const override { return CVyString(m_SectTwoLeft); }
  void SetSectTwoLeft(const CVyString& value) override { m_SectTwoLeft = value.toQString(); }
  CVyString GetSectTwoRight() const override { return CVyString(m_SectTwoRight); }
  void SetSectTwoRight(const CVyString& value) override { m_SectTwoRight = value.toQString(); }
  CVyString GetSectThreeLeft() const override { return CVyString(m_SectThreeLeft); }
  void SetSectThreeLeft(const CVyString& value) override { m_SectThreeLeft = value.toQString(); }
  CVyString GetSectThreeRight() const override { return CVyString(m_SectThreeRight); }
  void SetSectThreeRight(const CVyString& value) override { m_SectThreeRight = value.toQString(); }
  CVyString GetSectFourLeft() const override { return CVyString(m_SectFourLeft); }
  void SetSectFourLeft(const CVyString& value) override { m_SectFourLeft = value.toQString(); }
  CVyString GetSectFourRight() const override { return CVyString(m_SectFourRight); }
  void SetSectFourRight(const CVyString& value) override { m_SectFourRight = value.toQString(); }
  // From here on the names use ordinals, SectFifth to SectEighth, after SectOne to SectFour; code
  // that builds or searches for these names by number has to allow for both forms.
  CVyString GetSectFifthLeft() const override { return CVyString(m_SectFifthLeft); }
  void SetSectFifthLeft(const CVyString& value) override { m_SectFifthLeft = value.toQString(); }
  CVyString GetSectFifthRight() const override { return CVyString(m_SectFifthRight); }
  void SetSectFifthRight(const CVyString& value) override { m_SectFifthRight = value.toQString(); }
  CVyString GetSectSixthLeft() const override { return CVyString(m_SectSixthLeft); }
  void SetSectSixthLeft(const CVyString& value) override { m_SectSixthLeft = value.toQString(); }
  CVyString GetSectSixthRight() const override { return CVyString(m_SectSixthRight); }
  void SetSectSixthRight(const CVyString& value) override { m_SectSixthRight = value.toQString(); }
  CVyString GetSectSeventhLeft() const override { return CVyString(m_SectSeventhLeft); }
  void SetSectSeventhLeft(const CVyString& value) override { m_SectSeventhLeft = value.toQString(); }
  CVyString GetSectSeventhRight() const override { return CVyString(m_SectSeventhRight); }
  void SetSectSeventhRight(const CVyString& value) override { m_SectSeventhRight = value.toQString(); }
  CVyString GetSectEighthLeft() const override { return CVyString(m_SectEighthLeft); }
  void SetSectEighthLeft(const CVyString& value) override { m_SectEighthLeft = value.toQString(); }
  CVyString GetSectEighthRight() const override { return CVyString(m_SectEighthRight); }
  void SetSectEighthRight(const CVyString& value) override { m_SectEighthRight = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  // Nothing to do: the page keeps no state besides the texts, and the setters have already updated
  // those.
  void Apply() {}

  // Shared by all instances and defined once in a source file; initializers of static objects in
  // other source files should not count on it being ready.
  static const CVyString s_GroupName;

private:
  // Every field starts as "0,0", so a getter called before Load answers that text and not an empty
  // one. QStringLiteral builds the string data at compile time, which spares each new page
  // eighteen conversions from char text.
  QString m_WindowLeft = QStringLiteral("0,0");
  QString m_WindowRight = QStringLiteral("0,0");
  QString m_SectOneLeft = QStringLiteral("0,0");
  QString m_SectOneRight = QStringLiteral("0,0");
  QString m_SectTwoLeft = QStringLiteral("0,0");
  QString m_SectTwoRight = QStringLiteral("0,0");
  QString m_SectThreeLeft = QStringLiteral("0,0");
  QString m_SectThreeRight = QStringLiteral("0,0");
  QString m_SectFourLeft = QStringLiteral("0,0");
  QString m_SectFourRight = QStringLiteral("0,0");
  QString m_SectFifthLeft = QStringLiteral("0,0");
  QString m_SectFifthRight = QStringLiteral("0,0");
  QString m_SectSixthLeft = QStringLiteral("0,0");
  QString m_SectSixthRight = QStringLiteral("0,0");
  QString m_SectSeventhLeft = QStringLiteral("0,0");
  QString m_SectSeventhRight = QStringLiteral("0,0");
  QString m_SectEighthLeft = QStringLiteral("0,0");
  QString m_SectEighthRight = QStringLiteral("0,0");
};
