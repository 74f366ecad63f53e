// What the window needs of the native file dialogs beyond wx: the "*.pag"
// filter as the home platform's dialog applies it, the folder of the last
// choice, and names as the file system holds them.
#pragma once

#include <string>

#include <wx/string.h>

class wxFileDialog;

// Lists ".pag" files in any case of the letters ("KONFIG.PAG", "x.Pag"),
// also under names that are not UTF-8; keeps the filter's label.
void MatchPagExtensionInAnyCase(wxFileDialog& dialog);

// ShowModal in the folder of the dialog's last accepted choice.
int ShowInLastFolder(wxFileDialog& dialog);

// The accepted path as the file system's bytes, which need not be valid in
// any encoding; empty when the native dialog holds none.
std::string NativeChosenPath(const wxFileDialog& dialog);

// The file's name for showing to the user, whatever its bytes.
wxString DisplayName(const std::string& path);
