/*
 * Three frame methods with empty bodies, so calling any of them changes nothing.
 */
#include "mainwindow/TelvanorFrm.h"

// Not built yet.

void TelvanorFrm::RecordsToControls() {}
void TelvanorFrm::ControlsToRecords() {}
void TelvanorFrm::ApplyTextLimits() {}
