#include "mainwindow/TelvanorFrm.h"

// Not built yet.

bool TelvanorFrm::OpenPager() { return false; }
void TelvanorFrm::StartupAttempt() {}
void TelvanorFrm::WxTimerVerbindenTimer(wxTimerEvent&) {}
void TelvanorFrm::WxTimerPruefenTimer(wxTimerEvent&) {}
