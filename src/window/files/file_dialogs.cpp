#include "window/files/file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

// Other platforms' dialogs match extensions in any case, keep their folder
// and hand over every name through wx already.
void MatchPagExtensionInAnyCase(wxFileDialog&) {}

int ShowInLastFolder(wxFileDialog& dialog) { return dialog.ShowModal(); }

void OfferAgain(wxFileDialog& dialog, const std::string& path) { dialog.SetPath(wxString(path.c_str(), *wxConvFileName)); }

// The platform's dialog records the name it returned, which the save keeps.
void RecordSavedFile(const std::string&, const std::string&) {}

std::string NativeChosenPath(const wxFileDialog&) { return {}; }

wxString DisplayName(const std::string& path) {
    return wxFileName(wxString(path.c_str(), *wxConvFileName)).GetFullName();
}

wxString DisplayPath(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }
