#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxButtonLernenClick(wxCommandEvent&) {}
void TelvanorFrm::WxTimerLernenTimer(wxTimerEvent&) {}
