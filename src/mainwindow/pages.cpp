/*
 * Click handlers for the four page radio buttons and the erase button; each returns without acting
 * on its event.
 */
#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxRadioButton1B16Click(wxCommandEvent&) {}
void TelvanorFrm::WxRadioButton17B32Click(wxCommandEvent&) {}
void TelvanorFrm::WxRadioButton33B48Click(wxCommandEvent&) {}
void TelvanorFrm::WxRadioButton49B64Click(wxCommandEvent&) {}
void TelvanorFrm::WxButtonLoeschenClick(wxCommandEvent&) {}
