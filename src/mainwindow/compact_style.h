// Lets the platform's native controls and their labels fit the window's small
// fixed sizes (17 to 25 pixels high): a small font that the controls inherit
// and compact control styling. Call on the frame before creating its controls.
#pragma once

#include <wx/window.h>

#ifdef __WXGTK__
void ApplyCompactStyle(wxWindow& frame);
#else
inline void ApplyCompactStyle(wxWindow&) {}
#endif
