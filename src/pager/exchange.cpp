#include "mainwindow/TelvanorFrm.h"

// Not built yet.

bool TelvanorFrm::SendCommand(const std::string& /*command*/) { return false; }
void TelvanorFrm::DisconnectPager() {}
void TelvanorFrm::ShowConnectionState(int /*state*/) {}
void TelvanorFrm::ReportTransferError() {}
