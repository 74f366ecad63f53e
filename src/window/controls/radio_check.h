// Checking and unchecking a radio button that stands alone.
#pragma once

#include <wx/radiobut.h>

// wxGTK cannot uncheck the only button of a group: a hidden radio button
// created just before it, in the same parent, takes the check instead.
void SetRadioChecked(wxRadioButton& button, bool checked);
