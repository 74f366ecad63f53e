#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxButtonPcPagerClick(wxCommandEvent&) {}
