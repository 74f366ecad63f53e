// Saving and loading ".pag" pager files.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "config/file_save.h"
#include "config/pag_file_filter.h"
#include "config/pag_name.h"
#include "config/pag_reader.h"
#include "config/pag_writer.h"
#include "mainwindow/TelvanorFrm.h"
#include "mainwindow/log_view.h"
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
    if (!frame.WxOpenFileDialog) {
        frame.WxOpenFileDialog = new wxFileDialog(&frame, wxString::FromUTF8("Datei öffnen"), wxEmptyString,
                                                  wxEmptyString, wxT("*.pag"), wxFD_OPEN);
        MatchPagExtensionInAnyCase(*frame.WxOpenFileDialog);
    }
    return *frame.WxOpenFileDialog;
}

// The save dialog asked about the name as typed; ".pag" added to it makes
// another name, which may be taken too.
bool replaceConfirmed(wxWindow& parent, const std::string& path) {
    const wxString file(path.c_str(), *wxConvFileName);
    if (!wxFileName::Exists(file, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
    const wxString name = wxFileName(file).GetFullName();
    wxMessageDialog question(&parent,
                             wxString::Format(wxGetTranslation(wxString::FromUTF8(
                                                  "Die Datei „%s“ ist bereits vorhanden.\nSoll sie ersetzt werden?")),
                                              name),
                             wxGetTranslation(wxT("Speichern unter...")), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(wxGetTranslation(wxT("Ja")), wxGetTranslation(wxT("Nein")));
    return question.ShowModal() == wxID_YES;
}

}  // namespace

void TelvanorFrm::WxButtonSpeichernClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    ControlsToRecords();
    if (saveDialog(*this).ShowModal() != wxID_OK) return;

    const std::string typed = chosenPath(*WxSaveFileDialog);
    const std::string path = typed.empty() ? typed : withPagExtension(typed);
    if (path != typed && !replaceConfirmed(*this, path)) return;
    if (path.empty() || !saveFile(path, buildPagFile(Config, SettingBoxesShown()))) {
        wxMessageDialog box(this, _("Die Datei konnte nicht gespeichert werden."), _("Fehler"), wxOK | wxICON_ERROR);
        box.ShowModal();
    }
}

void TelvanorFrm::WxButtonOeffnenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    if (openDialog(*this).ShowModal() != wxID_OK) return;

    PagLoadResult result;
    const std::string path = chosenPath(*WxOpenFileDialog);
    // The view keeps no more lines than this, so neither does the reader.
    if (path.empty() || !readPagFile(path, Config, result, kLogLinesKept)) return;

    ShowSettingBoxes(withChanges(SettingBoxesShown(), result.controls));
    AppendLogText(*WxRichTextRX, ToWx(result.log));

    RecordsToControls();
    Update();
    Refresh();
}
