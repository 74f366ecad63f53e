/*
 * Creates the native frame and then its controls, and destroys the frame on any close request
 * without asking.
 */
#include "mainwindow/TelvanorFrm.h"

int BootloaderFlag = 0;

wxBEGIN_EVENT_TABLE(TelvanorFrm, wxFrame)
    EVT_CLOSE(TelvanorFrm::OnClose)
wxEND_EVENT_TABLE()

TelvanorFrm::TelvanorFrm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style) {
    // Create must come before CreateGUIControls, because the controls need the native frame as
    // their parent.
    Create(parent, id, title, pos, size, style, wxT("frame"));
    CreateGUIControls();
}

TelvanorFrm::~TelvanorFrm() = default;

void TelvanorFrm::OnClose(wxCloseEvent& /*event*/) { Destroy(); }
