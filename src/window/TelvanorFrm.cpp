/*
 * Builds the main window, binds each control and timer to its handler through a static event
 * table, and handles the close request. The constructor creates the controls, then makes every
 * text a transfer reads or fills refuse typing while a transfer owns the link. Closing always
 * closes the pager device and stops the four timers first. If a transfer is running, the window is
 * only hidden and marked, and the transfer destroys it when it returns; otherwise it is destroyed
 * at once. The destructor deletes the timers, which are not child windows.
 */
#include "window/TelvanorFrm.h"

#include <vector>

#include "window/control_ids.h"
#include "window/controls/typing_limit.h"

// Starts at zero, so the bootloader button stays hidden unless the command-line switch sets it.
int BootloaderFlag = 0;

// All sixteen delete buttons share WxButtonLoeschenClick and all sixteen learn buttons share
// WxButtonLernenClick, so the binding carries no row number; the handler has to find the row from
// the event.
wxBEGIN_EVENT_TABLE(TelvanorFrm, wxFrame)
    EVT_CLOSE(TelvanorFrm::OnClose)
    EVT_TIMER(ControlId::WxTimerAbfrage, TelvanorFrm::WxTimerAbfrageTimer)
    EVT_TIMER(ControlId::WxTimerLernen, TelvanorFrm::WxTimerLernenTimer)
    EVT_TIMER(ControlId::WxTimerPruefen, TelvanorFrm::WxTimerPruefenTimer)
    EVT_TIMER(ControlId::WxTimerVerbinden, TelvanorFrm::WxTimerVerbindenTimer)
    EVT_CHECKBOX(ControlId::WxCheckBoxDK, TelvanorFrm::WxCheckBoxDKClick)
    EVT_BUTTON(ControlId::WxButtonBootloader, TelvanorFrm::WxButtonBootloaderClick)
    EVT_BUTTON(ControlId::WxButtonSysRep, TelvanorFrm::WxButtonSysRepClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxAutoUpdate, TelvanorFrm::WxCheckBoxAutoUpdateClick)
    EVT_CHOICE(ControlId::WxChoiceSummer, TelvanorFrm::WxChoiceSummerSelected)
    EVT_CHECKBOX(ControlId::WxCheckBoxGruppenmodus, TelvanorFrm::WxCheckBoxGruppenmodusClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxFLEmpfangen, TelvanorFrm::WxCheckBoxFLEmpfangenClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxFLSenden, TelvanorFrm::WxCheckBoxFLSendenClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxAnbleiben, TelvanorFrm::WxCheckBoxAnbleibenClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxLadeEmpfang, TelvanorFrm::WxCheckBoxLadeEmpfangClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxLEDS, TelvanorFrm::WxCheckBoxLEDSClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxVibrationsmotor, TelvanorFrm::WxCheckBoxVibrationsmotorClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxFernloeschung, TelvanorFrm::WxCheckBoxFernloeschungClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxSummer, TelvanorFrm::WxCheckBoxSummerClick)
    EVT_CHECKBOX(ControlId::WxCheckBoxBatteriespannung, TelvanorFrm::WxCheckBoxBatteriespannungClick)
    EVT_BUTTON(ControlId::WxButtonSpeichern, TelvanorFrm::WxButtonSpeichernClick)
    EVT_BUTTON(ControlId::WxButtonOeffnen, TelvanorFrm::WxButtonOeffnenClick)
    EVT_BUTTON(ControlId::WxButtonPcPager, TelvanorFrm::WxButtonPcPagerClick)
    EVT_BUTTON(ControlId::WxButtonPagerPc, TelvanorFrm::WxButtonPagerPcClick)
    EVT_RADIOBUTTON(ControlId::WxRadioButton49B64, TelvanorFrm::WxRadioButton49B64Click)
    EVT_RADIOBUTTON(ControlId::WxRadioButton33B48, TelvanorFrm::WxRadioButton33B48Click)
    EVT_RADIOBUTTON(ControlId::WxRadioButton17B32, TelvanorFrm::WxRadioButton17B32Click)
    EVT_RADIOBUTTON(ControlId::WxRadioButton1B16, TelvanorFrm::WxRadioButton1B16Click)
    EVT_BUTTON(ControlId::kRowDeleteButtons[15], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE16
    EVT_BUTTON(ControlId::kRowDeleteButtons[14], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE15
    EVT_BUTTON(ControlId::kRowDeleteButtons[13], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE14
    EVT_BUTTON(ControlId::kRowDeleteButtons[12], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE13
    EVT_BUTTON(ControlId::kRowDeleteButtons[11], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE12
    EVT_BUTTON(ControlId::kRowDeleteButtons[10], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE11
    EVT_BUTTON(ControlId::kRowDeleteButtons[9], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE10
    EVT_BUTTON(ControlId::kRowDeleteButtons[8], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE9
    EVT_BUTTON(ControlId::kRowDeleteButtons[7], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE8
    EVT_BUTTON(ControlId::kRowDeleteButtons[6], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE7
    EVT_BUTTON(ControlId::kRowDeleteButtons[5], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE6
    EVT_BUTTON(ControlId::kRowDeleteButtons[4], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE5
    EVT_BUTTON(ControlId::kRowDeleteButtons[3], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE4
    EVT_BUTTON(ControlId::kRowDeleteButtons[2], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE3
    EVT_BUTTON(ControlId::kRowDeleteButtons[1], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE2
    EVT_BUTTON(ControlId::kRowDeleteButtons[0], TelvanorFrm::WxButtonLoeschenClick)  // WxButtonE1
    EVT_BUTTON(ControlId::kRowLearnButtons[15], TelvanorFrm::WxButtonLernenClick)  // WxButtonL16
    EVT_BUTTON(ControlId::kRowLearnButtons[14], TelvanorFrm::WxButtonLernenClick)  // WxButtonL15
    EVT_BUTTON(ControlId::kRowLearnButtons[13], TelvanorFrm::WxButtonLernenClick)  // WxButtonL14
    EVT_BUTTON(ControlId::kRowLearnButtons[12], TelvanorFrm::WxButtonLernenClick)  // WxButtonL13
    EVT_BUTTON(ControlId::kRowLearnButtons[11], TelvanorFrm::WxButtonLernenClick)  // WxButtonL12
    EVT_BUTTON(ControlId::kRowLearnButtons[10], TelvanorFrm::WxButtonLernenClick)  // WxButtonL11
    EVT_BUTTON(ControlId::kRowLearnButtons[9], TelvanorFrm::WxButtonLernenClick)  // WxButtonL10
    EVT_BUTTON(ControlId::kRowLearnButtons[8], TelvanorFrm::WxButtonLernenClick)  // WxButtonL9
    EVT_BUTTON(ControlId::kRowLearnButtons[7], TelvanorFrm::WxButtonLernenClick)  // WxButtonL8
    EVT_BUTTON(ControlId::kRowLearnButtons[6], TelvanorFrm::WxButtonLernenClick)  // WxButtonL7
    EVT_BUTTON(ControlId::kRowLearnButtons[5], TelvanorFrm::WxButtonLernenClick)  // WxButtonL6
    EVT_BUTTON(ControlId::kRowLearnButtons[4], TelvanorFrm::WxButtonLernenClick)  // WxButtonL5
    EVT_BUTTON(ControlId::kRowLearnButtons[3], TelvanorFrm::WxButtonLernenClick)  // WxButtonL4
    EVT_BUTTON(ControlId::kRowLearnButtons[2], TelvanorFrm::WxButtonLernenClick)  // WxButtonL3
    EVT_BUTTON(ControlId::kRowLearnButtons[1], TelvanorFrm::WxButtonLernenClick)  // WxButtonL2
    EVT_BUTTON(ControlId::kRowLearnButtons[0], TelvanorFrm::WxButtonLernenClick)  // WxButtonL1
    EVT_CHECKBOX(ControlId::WxCheckBoxGRTS, TelvanorFrm::WxCheckBoxGRTSClick)
wxEND_EVENT_TABLE()

TelvanorFrm::TelvanorFrm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style) {
    // The window must exist before CreateGUIControls runs, because the controls it makes need a
    // parent.
    Create(parent, id, title, pos, size, style, wxT("frame"));
    // This fills RowTexts, GroupTexts and the other control pointers, so the collecting below must
    // come after it. Before it they are all null. It also makes the first attempt to open a pager.
    CreateGUIControls();
    // A transfer takes the texts at its start and shows what it read at its
    // end: what is typed in between would be lost or not sent.
    std::vector<wxTextCtrl*> texts(RowTexts.begin(), RowTexts.end());
    // Sixteen row texts plus sixteen group texts plus the four texts below gives 36 locked
    // controls.
    texts.insert(texts.end(), GroupTexts.begin(), GroupTexts.end());
    texts.insert(texts.end(), {WxEditPagername, WxEditFernloeschtext, WxEditPre1, WxEditPre2});
    // Each lock gets a callable that asks TransferOwnsLink, not the flag's current value, which is
    // still false during construction.
    for (wxTextCtrl* text : texts) SetInputLock(*text, [this] { return TransferOwnsLink(); });
}

// The timers are not windows: they go with the window so that no tick can
// reach it once it is gone.
TelvanorFrm::~TelvanorFrm() {
    // Deleting a null pointer does nothing, so a timer that was never created causes no harm here.
    delete WxTimerVerbinden;
    delete WxTimerPruefen;
    delete WxTimerLernen;
    delete WxTimerAbfrage;
}

// The event is neither vetoed nor skipped. Every close request ends with the window either hidden
// or destroyed.
void TelvanorFrm::OnClose(wxCloseEvent& /*event*/) {
    // This runs before the transfer check, so the device is closed even when the window is only
    // hidden below.
    ClosePagerDevice();
    for (wxTimer* timer : {WxTimerVerbinden, WxTimerPruefen, WxTimerLernen, WxTimerAbfrage}) {
        // A null check, because a close can arrive before a timer exists.
        if (timer) timer->Stop();
    }
    // A transfer letting events run inside its loop still uses the window; it
    // destroys the window itself when it returns.
    if (TransferRunning) {
        // The running transfer reads this through ClosePending when it returns, and then destroys
        // the window itself.
        closePending_ = true;
        // Hiding instead of destroying keeps every control and the record valid for the transfer's
        // loop, which still reads and writes them.
        Hide();
        return;
    }
    // No transfer holds the window at this point, so it can go now.
    Destroy();
}
