// The main window: every control, timer and file dialog, and every handler of
// the tool. Handlers live in the folder named after what they handle
// (src/window/transfer/transfer_out.cpp defines WxButtonPcPagerClick, ...).
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "config/config_record.h"
#include "config/setting_boxes.h"
#include "window/controls/restorable_choice.h"
#include "window/link_state.h"

// Set by the "-b" switch; shows the "Bootloader" button.
extern int BootloaderFlag;

class TelvanorFrm : public wxFrame {
public:
    TelvanorFrm(wxWindow* parent, wxWindowID id = 1, const wxString& title = wxT("QuorvikII Telvanor"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    ~TelvanorFrm() override;

    // ---- application and main window ----
    void OnClose(wxCloseEvent& event);
    void CreateGUIControls();
    void RecordsToControls();
    void ControlsToRecords();
    // The setting boxes that a file and "PC -> Pager" take from the window,
    // and that loading a file sets. Values set from code raise no event, so
    // setting them sends nothing to the pager.
    SettingBoxes SettingBoxValues() const;
    void SetSettingBoxes(const SettingBoxes& boxes);
    // Only the boxes that have a change; the others keep their state.
    void ApplySettingBoxChanges(const SettingBoxChanges& changes);
    // What one of the link's events does to every control that needs a pager
    // (LinkActs in config/setting_boxes.h), and what the model profile does
    // to the setting boxes.
    void ApplyLinkActs(Act LinkActs::*event);
    void ShowForProfile(uint8_t firmwareIndex);
    void ApplyTextLimits();
    void WxRadioButton1B16Click(wxCommandEvent& event);
    void WxRadioButton17B32Click(wxCommandEvent& event);
    void WxRadioButton33B48Click(wxCommandEvent& event);
    void WxRadioButton49B64Click(wxCommandEvent& event);
    void WxButtonLoeschenClick(wxCommandEvent& event);

    // ---- pager link and protocol ----
    bool SendCommand(const std::string& command);
    void DisconnectPager();
    // Closes the device if one is open and forgets it; nothing else.
    void ClosePagerDevice();
    // One read of a report waiting on the open pager, into Link.InputReport,
    // without waiting: its length, 0 when none waits or no pager is open, -1
    // on an error.
    int ReadWaitingReport();
    void ShowConnectionState(int state);
    void ReportTransferError();
    bool OpenPager();
    // The first attempt to open a pager, made inside CreateGUIControls.
    void StartupAttempt();
    void DetectFirmware();
    void ReadDirectSettings();
    void QueryRepeater();
    void WxTimerVerbindenTimer(wxTimerEvent& event);
    void WxTimerPruefenTimer(wxTimerEvent& event);
    void WxTimerAbfrageTimer(wxTimerEvent& event);
    void WxButtonSysRepClick(wxCommandEvent& event);

    // ---- direct settings and bootloader ----
    void WxCheckBoxBatteriespannungClick(wxCommandEvent& event);
    void WxCheckBoxSummerClick(wxCommandEvent& event);
    void WxCheckBoxVibrationsmotorClick(wxCommandEvent& event);
    void WxCheckBoxLEDSClick(wxCommandEvent& event);
    void WxCheckBoxLadeEmpfangClick(wxCommandEvent& event);
    void WxCheckBoxAnbleibenClick(wxCommandEvent& event);
    void WxCheckBoxGruppenmodusClick(wxCommandEvent& event);
    void WxChoiceSummerSelected(wxCommandEvent& event);
    void WxCheckBoxFernloeschungClick(wxCommandEvent& event);
    void WxCheckBoxFLSendenClick(wxCommandEvent& event);
    void WxCheckBoxFLEmpfangenClick(wxCommandEvent& event);
    void WxCheckBoxGRTSClick(wxCommandEvent& event);
    void WxCheckBoxDKClick(wxCommandEvent& event);
    void WxCheckBoxAutoUpdateClick(wxCommandEvent& event);
    void WxButtonBootloaderClick(wxCommandEvent& event);
    // The work of every setting box's handler: the box's row of the table
    // says what it changes and which command goes to the pager.
    void ChangeSetting(wxCommandEvent& event, const wxWindow* control);

    // ---- learn mode ----
    void WxButtonLernenClick(wxCommandEvent& event);
    void WxTimerLernenTimer(wxTimerEvent& event);

    // ---- whole-configuration transfers ----
    void WxButtonPagerPcClick(wxCommandEvent& event);
    void WxButtonPcPagerClick(wxCommandEvent& event);

    // ---- pager files ----
    void WxButtonSpeichernClick(wxCommandEvent& event);
    void WxButtonOeffnenClick(wxCommandEvent& event);

    // ---- the transfer's ownership of the link ----
    // A whole-configuration transfer runs: it owns the link and the record
    // until it ends. Every handler that would send a command or change the
    // record asks this first.
    bool TransferOwnsLink() const { return TransferRunning; }
    // The guard of every click handler that must not interleave with a
    // transfer: true while one runs, and the clicked control then shows its
    // state from before the click again.
    bool RefusedDuringTransfer(wxCommandEvent& event);
    // The window was closed while a transfer still used it; the transfer
    // destroys it when it ends. Until then no box is shown and no pager is
    // looked for.
    bool ClosePending() const { return closePending_; }

    // ---- state ----
    ConfigRecord Config;  // the one configuration record
    LinkState Link;
    // How long a transfer runs before it greys the panels: one with a pager
    // that answers promptly ends sooner, and greying them for it would only
    // flash the window (and took a third of its time).
    std::chrono::milliseconds PanelLockDelay{1000};
    LearnState Learn;

    // Row-indexed views of the record rows (index 0 is row 1), filled by
    // CreateGUIControls.
    std::array<wxStaticText*, 16> RowLabels{};    // WxStaticText5..20
    std::array<wxTextCtrl*, 16> RowTexts{};       // WxEditT1..16
    std::array<wxTextCtrl*, 16> RowIds{};         // WxEditID1..16
    std::array<wxButton*, 16> RowLearnButtons{};  // WxButtonL1..16
    std::array<wxButton*, 16> RowDeleteButtons{}; // WxButtonE1..16
    std::array<wxTextCtrl*, 16> GroupTexts{};     // WxEditKM1..16
    std::array<wxChoice*, 16> GroupKeys{};        // WxChoiceKT1..16
    std::array<wxChoice*, 16> GroupStations{};    // WxChoiceKS1..16
    // The control of each row of kSettingBoxes, and every control that needs
    // a pager with what the link's events do to it; filled by
    // CreateGUIControls once every control exists.
    std::array<wxWindow*, kSettingBoxCount> SettingBoxControls{};
    std::vector<std::pair<wxWindow*, const LinkActs*>> PagerControls;
    void FindPagerControls();
    std::size_t SettingBoxOf(const wxWindow* control) const;  // kSettingBoxCount for none
    int SettingBoxValue(std::size_t box) const;
    void SetSettingBoxValue(std::size_t box, int value);

    // ---- controls, timers and dialogs, in reverse order of creation ----
    wxTimer* WxTimerAbfrage = nullptr;
    wxFileDialog* WxOpenFileDialog = nullptr;  // made on first use, as is the next
    wxFileDialog* WxSaveFileDialog = nullptr;
    wxTimer* WxTimerLernen = nullptr;
    wxTimer* WxTimerPruefen = nullptr;
    wxTimer* WxTimerVerbinden = nullptr;
    wxStaticText* WxStaticTextDK = nullptr;
    wxCheckBox* WxCheckBoxDK = nullptr;
    wxTextCtrl* WxEditPre2 = nullptr;
    wxTextCtrl* WxEditPre1 = nullptr;
    wxStaticText* WxStaticTextDKR = nullptr;
    wxStaticText* WxStaticTextDKL = nullptr;
    wxPanel* WxPanelDK = nullptr;
    wxStaticText* WxStaticText23 = nullptr;
    wxRadioButton* WxRadioButtonVerbindung = nullptr;
    wxPanel* WxPanelVerbindung = nullptr;
    wxButton* WxButtonBootloader = nullptr;
    wxRichTextCtrl* WxRichTextRX = nullptr;
    wxRichTextCtrl* WxRichTextTX = nullptr;
    wxStaticText* WxStaticTextRepeater = nullptr;
    wxStaticText* WxStaticTextRep = nullptr;
    wxStaticText* WxStaticTextSys = nullptr;
    wxButton* WxButtonSysRep = nullptr;
    wxStaticText* WxStaticTextRepL = nullptr;
    wxStaticText* WxStaticTextSysL = nullptr;
    wxPanel* WxPanelRepeater = nullptr;
    wxStaticText* WxStaticText42 = nullptr;
    wxStaticText* WxStaticText24 = nullptr;
    wxStaticText* WxStaticText4 = nullptr;
    wxStaticText* WxStaticText3 = nullptr;
    wxCheckBox* WxCheckBoxAutoUpdate = nullptr;
    RestorableChoice* WxChoiceSummer = nullptr;
    wxCheckBox* WxCheckBoxGruppenmodus = nullptr;
    wxCheckBox* WxCheckBoxFLEmpfangen = nullptr;
    wxCheckBox* WxCheckBoxFLSenden = nullptr;
    wxCheckBox* WxCheckBoxAnbleiben = nullptr;
    wxCheckBox* WxCheckBoxLadeEmpfang = nullptr;
    wxCheckBox* WxCheckBoxLEDS = nullptr;
    wxCheckBox* WxCheckBoxVibrationsmotor = nullptr;
    wxStaticText* WxStaticText2 = nullptr;
    wxTextCtrl* WxEditFernloeschtext = nullptr;
    wxCheckBox* WxCheckBoxFernloeschung = nullptr;
    wxCheckBox* WxCheckBoxSummer = nullptr;
    wxCheckBox* WxCheckBoxBatteriespannung = nullptr;
    wxStaticText* WxStaticText1 = nullptr;
    wxTextCtrl* WxEditPagername = nullptr;
    wxPanel* WxPanelDirekteinstellungen = nullptr;
    wxButton* WxButtonSpeichern = nullptr;
    wxButton* WxButtonOeffnen = nullptr;
    wxButton* WxButtonPcPager = nullptr;
    wxButton* WxButtonPagerPc = nullptr;
    wxGauge* WxGaugeDaten = nullptr;
    wxPanel* WxPanelDatenhandling = nullptr;
    wxRadioButton* WxRadioButton49B64 = nullptr;
    wxRadioButton* WxRadioButton33B48 = nullptr;
    wxRadioButton* WxRadioButton17B32 = nullptr;
    wxRadioButton* WxRadioButton1B16 = nullptr;
    wxStaticText* WxStaticTextZeit = nullptr;
    wxGauge* WxGaugeLernen = nullptr;
    wxStaticText* WxStaticText22 = nullptr;
    wxStaticText* WxStaticText21 = nullptr;
    wxButton* WxButtonE16 = nullptr;
    wxButton* WxButtonE15 = nullptr;
    wxButton* WxButtonE14 = nullptr;
    wxButton* WxButtonE13 = nullptr;
    wxButton* WxButtonE12 = nullptr;
    wxButton* WxButtonE11 = nullptr;
    wxButton* WxButtonE10 = nullptr;
    wxButton* WxButtonE9 = nullptr;
    wxButton* WxButtonE8 = nullptr;
    wxButton* WxButtonE7 = nullptr;
    wxButton* WxButtonE6 = nullptr;
    wxButton* WxButtonE5 = nullptr;
    wxButton* WxButtonE4 = nullptr;
    wxButton* WxButtonE3 = nullptr;
    wxButton* WxButtonE2 = nullptr;
    wxButton* WxButtonE1 = nullptr;
    wxButton* WxButtonL16 = nullptr;
    wxButton* WxButtonL15 = nullptr;
    wxButton* WxButtonL14 = nullptr;
    wxButton* WxButtonL13 = nullptr;
    wxButton* WxButtonL12 = nullptr;
    wxButton* WxButtonL11 = nullptr;
    wxButton* WxButtonL10 = nullptr;
    wxButton* WxButtonL9 = nullptr;
    wxButton* WxButtonL8 = nullptr;
    wxButton* WxButtonL7 = nullptr;
    wxButton* WxButtonL6 = nullptr;
    wxButton* WxButtonL5 = nullptr;
    wxButton* WxButtonL4 = nullptr;
    wxButton* WxButtonL3 = nullptr;
    wxButton* WxButtonL2 = nullptr;
    wxButton* WxButtonL1 = nullptr;
    wxTextCtrl* WxEditID16 = nullptr;
    wxTextCtrl* WxEditID15 = nullptr;
    wxTextCtrl* WxEditID14 = nullptr;
    wxTextCtrl* WxEditID13 = nullptr;
    wxTextCtrl* WxEditID12 = nullptr;
    wxTextCtrl* WxEditID11 = nullptr;
    wxTextCtrl* WxEditID10 = nullptr;
    wxTextCtrl* WxEditID9 = nullptr;
    wxTextCtrl* WxEditID8 = nullptr;
    wxTextCtrl* WxEditID7 = nullptr;
    wxTextCtrl* WxEditID6 = nullptr;
    wxTextCtrl* WxEditID5 = nullptr;
    wxTextCtrl* WxEditID3 = nullptr;
    wxTextCtrl* WxEditID4 = nullptr;
    wxTextCtrl* WxEditID2 = nullptr;
    wxTextCtrl* WxEditID1 = nullptr;
    wxStaticText* WxStaticText20 = nullptr;
    wxStaticText* WxStaticText19 = nullptr;
    wxStaticText* WxStaticText18 = nullptr;
    wxStaticText* WxStaticText17 = nullptr;
    wxStaticText* WxStaticText16 = nullptr;
    wxStaticText* WxStaticText15 = nullptr;
    wxStaticText* WxStaticText14 = nullptr;
    wxStaticText* WxStaticText13 = nullptr;
    wxStaticText* WxStaticText12 = nullptr;
    wxStaticText* WxStaticText11 = nullptr;
    wxStaticText* WxStaticText10 = nullptr;
    wxStaticText* WxStaticText9 = nullptr;
    wxStaticText* WxStaticText8 = nullptr;
    wxStaticText* WxStaticText7 = nullptr;
    wxStaticText* WxStaticText6 = nullptr;
    wxStaticText* WxStaticText5 = nullptr;
    wxTextCtrl* WxEditT11 = nullptr;
    wxTextCtrl* WxEditT12 = nullptr;
    wxTextCtrl* WxEditT13 = nullptr;
    wxTextCtrl* WxEditT14 = nullptr;
    wxTextCtrl* WxEditT15 = nullptr;
    wxTextCtrl* WxEditT16 = nullptr;
    wxTextCtrl* WxEditT10 = nullptr;
    wxTextCtrl* WxEditT9 = nullptr;
    wxTextCtrl* WxEditT8 = nullptr;
    wxTextCtrl* WxEditT7 = nullptr;
    wxTextCtrl* WxEditT6 = nullptr;
    wxTextCtrl* WxEditT5 = nullptr;
    wxTextCtrl* WxEditT4 = nullptr;
    wxTextCtrl* WxEditT3 = nullptr;
    wxTextCtrl* WxEditT2 = nullptr;
    wxTextCtrl* WxEditT1 = nullptr;
    wxPanel* WxPanelTischsender = nullptr;
    wxCheckBox* WxCheckBoxGRTS = nullptr;
    wxChoice* WxChoiceKS16 = nullptr;
    wxChoice* WxChoiceKS15 = nullptr;
    wxChoice* WxChoiceKS14 = nullptr;
    wxChoice* WxChoiceKS13 = nullptr;
    wxChoice* WxChoiceKS12 = nullptr;
    wxChoice* WxChoiceKS11 = nullptr;
    wxChoice* WxChoiceKS10 = nullptr;
    wxChoice* WxChoiceKS9 = nullptr;
    wxChoice* WxChoiceKS8 = nullptr;
    wxChoice* WxChoiceKS7 = nullptr;
    wxChoice* WxChoiceKS6 = nullptr;
    wxChoice* WxChoiceKS5 = nullptr;
    wxChoice* WxChoiceKS4 = nullptr;
    wxChoice* WxChoiceKS3 = nullptr;
    wxChoice* WxChoiceKS2 = nullptr;
    wxStaticText* WxStaticText45 = nullptr;
    wxStaticText* WxStaticText44 = nullptr;
    wxChoice* WxChoiceKS1 = nullptr;
    wxChoice* WxChoiceKT16 = nullptr;
    wxChoice* WxChoiceKT15 = nullptr;
    wxChoice* WxChoiceKT14 = nullptr;
    wxChoice* WxChoiceKT13 = nullptr;
    wxChoice* WxChoiceKT12 = nullptr;
    wxChoice* WxChoiceKT11 = nullptr;
    wxChoice* WxChoiceKT10 = nullptr;
    wxChoice* WxChoiceKT9 = nullptr;
    wxChoice* WxChoiceKT8 = nullptr;
    wxChoice* WxChoiceKT7 = nullptr;
    wxChoice* WxChoiceKT6 = nullptr;
    wxChoice* WxChoiceKT5 = nullptr;
    wxChoice* WxChoiceKT4 = nullptr;
    wxChoice* WxChoiceKT3 = nullptr;
    wxChoice* WxChoiceKT2 = nullptr;
    wxChoice* WxChoiceKT1 = nullptr;
    wxStaticText* WxStaticText43 = nullptr;
    wxStaticText* WxStaticText41 = nullptr;
    wxTextCtrl* WxEditKM16 = nullptr;
    wxTextCtrl* WxEditKM15 = nullptr;
    wxTextCtrl* WxEditKM14 = nullptr;
    wxTextCtrl* WxEditKM13 = nullptr;
    wxTextCtrl* WxEditKM12 = nullptr;
    wxTextCtrl* WxEditKM11 = nullptr;
    wxTextCtrl* WxEditKM10 = nullptr;
    wxTextCtrl* WxEditKM9 = nullptr;
    wxTextCtrl* WxEditKM8 = nullptr;
    wxTextCtrl* WxEditKM7 = nullptr;
    wxTextCtrl* WxEditKM6 = nullptr;
    wxTextCtrl* WxEditKM5 = nullptr;
    wxTextCtrl* WxEditKM3 = nullptr;
    wxTextCtrl* WxEditKM4 = nullptr;
    wxTextCtrl* WxEditKM2 = nullptr;
    wxTextCtrl* WxEditKM1 = nullptr;
    wxStaticText* WxStaticText40 = nullptr;
    wxStaticText* WxStaticText39 = nullptr;
    wxStaticText* WxStaticText38 = nullptr;
    wxStaticText* WxStaticText37 = nullptr;
    wxStaticText* WxStaticText36 = nullptr;
    wxStaticText* WxStaticText35 = nullptr;
    wxStaticText* WxStaticText34 = nullptr;
    wxStaticText* WxStaticText33 = nullptr;
    wxStaticText* WxStaticText32 = nullptr;
    wxStaticText* WxStaticText31 = nullptr;
    wxStaticText* WxStaticText30 = nullptr;
    wxStaticText* WxStaticText29 = nullptr;
    wxStaticText* WxStaticText28 = nullptr;
    wxStaticText* WxStaticText27 = nullptr;
    wxStaticText* WxStaticText26 = nullptr;
    wxStaticText* WxStaticText25 = nullptr;
    wxPanel* WxPanelSammelrufe = nullptr;

private:
    // Set and cleared only by the transfer's session.
    friend class TransferSession;
    bool TransferRunning = false;
    bool closePending_ = false;

    wxDECLARE_EVENT_TABLE();
};
