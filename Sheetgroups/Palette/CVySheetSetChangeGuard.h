#pragma once

#include "SmSheetSet.h"

class CVyDWLFileWriteLocker;
class QWidget;

// What every change of a sheet set made from the palette goes through: refused, with its reason
// shown, while another instance holds the set's lock; a save that fails is said and the set is
// read again from its file, which takes the change back on screen.
namespace SheetSetChangeGuard
{
// True, after showing why, when the set may not be changed now.
bool refused(const dst::OdSmDatabase* db, QWidget* parent = nullptr);
// Reads the set again from its file once the caller is done with its items: a change that was
// not saved goes from the screen.
void takeBack(const dst::OdSmDatabase* db);
// Saves under the locker; false after saying so and taking the change back.
bool saveOrTakeBack(CVyDWLFileWriteLocker& locker, const dst::OdSmDatabase* db, QWidget* parent = nullptr);
} // namespace SheetSetChangeGuard
