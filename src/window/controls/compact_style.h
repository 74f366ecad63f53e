// Lets the platform's native controls and their labels fit the window's small
// fixed sizes (17 to 25 pixels high): a small font in pixels that the controls
// inherit and compact control styling. Construct it on the frame before
// creating the frame's controls and keep it until all of them are created.
#pragma once

#include <wx/window.h>

#ifdef __WXGTK__
typedef struct _GtkStyleProvider GtkStyleProvider;

class CompactStyle {
public:
    explicit CompactStyle(wxWindow& frame);
    ~CompactStyle();
    CompactStyle(const CompactStyle&) = delete;
    CompactStyle& operator=(const CompactStyle&) = delete;

private:
    GtkStyleProvider* building_ = nullptr;  // the sheet for the controls being created
};
#else
class CompactStyle {
public:
    explicit CompactStyle(wxWindow&) {}
};
#endif
