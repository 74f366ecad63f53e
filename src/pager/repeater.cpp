/*
 * The repeater timer, query and button handler all have empty bodies.
 */
#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::WxTimerAbfrageTimer(wxTimerEvent&) {}
void TelvanorFrm::QueryRepeater() {}
void TelvanorFrm::WxButtonSysRepClick(wxCommandEvent&) {}
