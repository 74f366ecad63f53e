// Saving and loading ".pag" pager files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "config/file_save.h"
#include "config/pag_name.h"
#include "config/pag_reader.h"
#include "config/pag_writer.h"
#include "window/TelvanorFrm.h"
#include "window/controls/log_view.h"
#include "window/controls/text_convert.h"
#include "window/files/file_dialogs.h"

namespace {

// The path as the file system's bytes, so that a name in no valid encoding
// is kept. wxGTK's dialog holds a path given by SetPath in its folder and
// name alone.
std::string chosenPath(const wxFileDialog& dialog) {
    std::string path = NativeChosenPath(dialog);
    if (path.empty() && !dialog.GetFilename().empty())
        path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath().fn_str();
    return path;
}

// A GTK file dialog takes longer to build than the rest of the window, so each
// is made on its first use and kept from then on. The save asks its own
// question about replacing, for the name it will really write, so the
// dialog's own is off: it would ask about the name as typed, before ".pag".
wxFileDialog& saveDialog(TelvanorFrm& frame) {
    if (!frame.WxSaveFileDialog) {
        frame.WxSaveFileDialog = new wxFileDialog(&frame, wxT("Speichern unter..."), wxEmptyString, wxEmptyString,
                                                  wxT("*.pag"), wxFD_SAVE);
        MatchPagExtensionInAnyCase(*frame.WxSaveFileDialog);
    }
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

// Asked before anything but a folder is replaced; a folder gets the error
// box, as the save cannot write it.
bool replaceConfirmed(wxWindow& parent, const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)) ||
        std::filesystem::is_directory(file, error))
        return true;
    wxMessageDialog question(&parent,
                             wxString::Format(wxGetTranslation(wxString::FromUTF8(
                                                  "Die Datei „%s“ ist bereits vorhanden.\nSoll sie ersetzt werden?")),
                                              DisplayName(path)),
                             wxGetTranslation(wxT("Speichern unter...")), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(wxGetTranslation(wxT("Ja")), wxGetTranslation(wxT("Nein")));
    return question.ShowModal() == wxID_YES;
}

// Why a save failed, in the words a user knows.
wxString reasonText(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return wxString::FromUTF8("keine Berechtigung");
    case ENOSPC:
    case EDQUOT: return wxString::FromUTF8("der Datenträger ist voll");
    case EROFS: return wxString::FromUTF8("das Dateisystem ist schreibgeschützt");
    case EFBIG: return wxString::FromUTF8("die Datei ist zu groß");
    case EISDIR: return wxString::FromUTF8("unter diesem Namen steht ein Ordner");
    case ENOENT:
    case ENOTDIR: return wxString::FromUTF8("der Ordner ist nicht vorhanden");
    case ENAMETOOLONG: return wxString::FromUTF8("der Name ist zu lang");
    case EAGAIN: return wxString::FromUTF8("das Ziel nimmt die Daten nicht an");
    case ENXIO:
    case EPIPE: return wxString::FromUTF8("niemand liest die Daten");
    default: return wxString(std::strerror(error), wxConvLocal);
    }
}

// The box names the file and the reason; standard error gets the same line.
void reportSaveFailure(wxWindow& parent, const std::string& path, int error) {
    const wxString line =
        wxString::Format(wxGetTranslation(wxString::FromUTF8("Die Datei „%s“ konnte nicht gespeichert werden: %s.")),
                         DisplayPath(path), reasonText(error));
    std::fprintf(stderr, "%s\n", static_cast<const char*>(line.utf8_str()));
    wxMessageDialog box(&parent, line, _("Fehler"), wxOK | wxICON_ERROR);
    box.ShowModal();
}

}  // namespace

void TelvanorFrm::WxButtonSpeichernClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    ControlsToRecords();
    std::string typed, path;
    // "Nein" to replacing goes back to the dialog, where another name can be
    // chosen; cancelling it ends the save.
    for (;;) {
        if (ShowInLastFolder(saveDialog(*this)) != wxID_OK) return;
        typed = chosenPath(*WxSaveFileDialog);
        if (typed.empty()) break;
        path = withPagExtension(typed);
        if (replaceConfirmed(*this, path)) break;
        OfferAgain(*WxSaveFileDialog, typed);
    }

    if (path.empty()) {
        reportSaveFailure(*this, typed, ENOENT);
        return;
    }
    if (const SaveOutcome saved = saveFile(path, buildPagFile(Config, SettingBoxValues())); !saved) {
        reportSaveFailure(*this, path, saved.error);
        return;
    }
    RecordSavedFile(typed, path);
}

void TelvanorFrm::WxButtonOeffnenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    if (ShowInLastFolder(openDialog(*this)) != wxID_OK) return;

    PagLoadResult result;
    const std::string path = chosenPath(*WxOpenFileDialog);
    // The view keeps no more lines than this, so neither does the reader.
    if (path.empty() || !readPagFile(path, Config, result, kLogLinesKept)) return;

    SetSettingBoxes(withChanges(SettingBoxValues(), result.controls));
    AppendLogText(*WxRichTextRX, ToWx(result.log));

    RecordsToControls();
    Update();
    Refresh();
}
