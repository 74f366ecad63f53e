/*
 * Start-up placeholders. OpenPager returns false, and StartupAttempt does only what a failed open
 * needs: it disables the setting controls, hides the model-specific ones and starts the connect
 * timer.
 */
#include "mainwindow/TelvanorFrm.h"

// Not built yet.

bool TelvanorFrm::OpenPager() { return false; }

// Temporary: only the failed-open path of the start-up attempt, until opening
// the pager is built.
void TelvanorFrm::StartupAttempt() {
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             WxCheckBoxBatteriespannung, WxCheckBoxFernloeschung, WxCheckBoxVibrationsmotor, WxCheckBoxLEDS,
             WxCheckBoxLadeEmpfang, WxCheckBoxSummer, WxCheckBoxGruppenmodus, WxEditFernloeschtext, WxEditPagername}) {
        control->Enable(false);
    }
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             WxCheckBoxFLSenden, WxCheckBoxFLEmpfangen, WxChoiceSummer, WxRadioButton33B48, WxRadioButton49B64,
             WxCheckBoxDK, WxStaticTextDK, WxStaticTextDKL, WxStaticTextDKR, WxPanelDK, WxEditPre1, WxEditPre2}) {
        control->Show(false);
    }
    // Fires every 100 ms until stopped; its handler here has an empty body.
    WxTimerVerbinden->Start(100, wxTIMER_CONTINUOUS);
}

void TelvanorFrm::WxTimerVerbindenTimer(wxTimerEvent&) {}
void TelvanorFrm::WxTimerPruefenTimer(wxTimerEvent&) {}
