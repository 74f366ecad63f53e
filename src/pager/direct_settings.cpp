#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxCheckBoxBatteriespannungClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxSummerClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxVibrationsmotorClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxLEDSClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxLadeEmpfangClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxAnbleibenClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxGruppenmodusClick(wxCommandEvent&) {}
void TelvanorFrm::WxChoiceSummerSelected(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxFernloeschungClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxFLSendenClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxFLEmpfangenClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxGRTSClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxDKClick(wxCommandEvent&) {}
void TelvanorFrm::WxCheckBoxAutoUpdateClick(wxCommandEvent&) {}
void TelvanorFrm::WxButtonBootloaderClick(wxCommandEvent&) {}
