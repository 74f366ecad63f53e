// Saving and loading ".pag" pager files.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "config/atomic_file.h"
#include "config/pag_reader.h"
#include "config/pag_writer.h"
#include "mainwindow/TelvanorFrm.h"
#include "mainwindow/text_convert.h"

namespace {

// wxGTK fills GetPath only when its own dialog was accepted; a path given by
// SetPath shows in the folder and name alone.
std::string chosenPath(const wxFileDialog& dialog) {
    wxString path = dialog.GetPath();
    if (path.empty() && !dialog.GetFilename().empty())
        path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
    return std::string(path.fn_str());
}

// A GTK file dialog takes longer to build than the rest of the window, so each
// is made on its first use; kept from then on, it remembers its folder.
wxFileDialog& saveDialog(TelvanorFrm& frame) {
    if (!frame.WxSaveFileDialog)
        frame.WxSaveFileDialog = new wxFileDialog(&frame, wxT("Speichern unter..."), wxEmptyString, wxEmptyString,
                                                  wxT("*.pag"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return *frame.WxSaveFileDialog;
}

wxFileDialog& openDialog(TelvanorFrm& frame) {
    if (!frame.WxOpenFileDialog)
        frame.WxOpenFileDialog = new wxFileDialog(&frame, wxString::FromUTF8("Datei öffnen"), wxEmptyString,
                                                  wxEmptyString, wxT("*.pag"), wxFD_OPEN);
    return *frame.WxOpenFileDialog;
}

}  // namespace

void TelvanorFrm::WxButtonSpeichernClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    ControlsToRecords();
    if (saveDialog(*this).ShowModal() != wxID_OK) return;

    const std::string path = chosenPath(*WxSaveFileDialog);
    if (path.empty() || !saveFileAtomically(path, buildPagFile(Config, SettingBoxesShown()))) {
        wxMessageDialog box(this, _("Die Datei konnte nicht gespeichert werden."), _("Fehler"), wxOK | wxICON_ERROR);
        box.ShowModal();
    }
}

void TelvanorFrm::WxButtonOeffnenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    if (openDialog(*this).ShowModal() != wxID_OK) return;

    PagLoadResult result;
    const std::string path = chosenPath(*WxOpenFileDialog);
    if (path.empty() || !readPagFile(path, Config, result)) return;

    ShowSettingBoxes(withChanges(SettingBoxesShown(), result.controls));
    WxRichTextRX->AppendText(ToWx(result.log));

    RecordsToControls();
    Update();
    Refresh();
}
