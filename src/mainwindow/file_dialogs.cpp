#include "mainwindow/file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

// Other platforms' dialogs match extensions in any case, keep their folder
// and hand over every name through wx already.
void MatchPagExtensionInAnyCase(wxFileDialog&) {}

int ShowInLastFolder(wxFileDialog& dialog) { return dialog.ShowModal(); }

std::string NativeChosenPath(const wxFileDialog&) { return {}; }

wxString DisplayName(const std::string& path) {
    return wxFileName(wxString(path.c_str(), *wxConvFileName)).GetFullName();
}
