#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxButtonSpeichernClick(wxCommandEvent&) {}
void TelvanorFrm::WxButtonOeffnenClick(wxCommandEvent&) {}
