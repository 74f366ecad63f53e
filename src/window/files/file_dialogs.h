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

// The next ShowInLastFolder opens in the folder of path with its name typed
// in, as the user left it.
void OfferAgain(wxFileDialog& dialog, const std::string& path);

// The desktop's list of recently used files names the file written, not the
// name as typed in the save dialog.
void RecordSavedFile(const std::string& typed, const std::string& written);

// The accepted path as the file system's bytes, which need not be valid in
// any encoding; empty when the native dialog holds none.
std::string NativeChosenPath(const wxFileDialog& dialog);

// The file's name, or its whole path, for showing to the user, whatever its
// bytes.
wxString DisplayName(const std::string& path);
wxString DisplayPath(const std::string& path);
