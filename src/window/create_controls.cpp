/*
 * Creates the main window's controls, timers, title, icon and size, then fills the controls from
 * the program's settings and records. The numbered member tables map a 0-based row index to the
 * frame member named for that row, so each 16-row family is made in one loop over a row-order
 * table, and each new pointer goes both to its numbered member and to the frame's matching indexed
 * array (GroupTexts, RowTexts, RowIds and so on). The order in which siblings are made sets their
 * default tab order, which is why some families loop in a permuted row order. Every control exists
 * before the closing calls run, from ShowProgramText through RecordsToControls.
 */
#include <array>

#include <wx/icon.h>
#include <wx/settings.h>

#include "window/TelvanorFrm.h"
#include "window/control_ids.h"
#include "window/controls/compact_style.h"
#include "window/controls/radio_check.h"
#include "window/controls/text_convert.h"
#include "window/controls/typing_limit.h"
#include "window/telvanor_icon.xpm"

namespace {

using Frm = TelvanorFrm;
// One pointer-to-member per row, index 0 naming the row-1 member; `this->*table[row] = ...`
// assigns the frame member for that row.
template <typename T>
using RowMembers = std::array<T* Frm::*, 16>;

// Row 0 maps to WxStaticText25 and row 15 to WxStaticText40, matching the names familyName builds
// from row + 24.
const RowMembers<wxStaticText> kGroupLabelMembers = {
    &Frm::WxStaticText25, &Frm::WxStaticText26, &Frm::WxStaticText27, &Frm::WxStaticText28,
    &Frm::WxStaticText29, &Frm::WxStaticText30, &Frm::WxStaticText31, &Frm::WxStaticText32,
    &Frm::WxStaticText33, &Frm::WxStaticText34, &Frm::WxStaticText35, &Frm::WxStaticText36,
    &Frm::WxStaticText37, &Frm::WxStaticText38, &Frm::WxStaticText39, &Frm::WxStaticText40};
const RowMembers<wxTextCtrl> kGroupTextMembers = {
    &Frm::WxEditKM1,  &Frm::WxEditKM2,  &Frm::WxEditKM3,  &Frm::WxEditKM4,
    &Frm::WxEditKM5,  &Frm::WxEditKM6,  &Frm::WxEditKM7,  &Frm::WxEditKM8,
    &Frm::WxEditKM9,  &Frm::WxEditKM10, &Frm::WxEditKM11, &Frm::WxEditKM12,
    &Frm::WxEditKM13, &Frm::WxEditKM14, &Frm::WxEditKM15, &Frm::WxEditKM16};
const RowMembers<wxChoice> kGroupKeyMembers = {
    &Frm::WxChoiceKT1,  &Frm::WxChoiceKT2,  &Frm::WxChoiceKT3,  &Frm::WxChoiceKT4,
    &Frm::WxChoiceKT5,  &Frm::WxChoiceKT6,  &Frm::WxChoiceKT7,  &Frm::WxChoiceKT8,
    &Frm::WxChoiceKT9,  &Frm::WxChoiceKT10, &Frm::WxChoiceKT11, &Frm::WxChoiceKT12,
    &Frm::WxChoiceKT13, &Frm::WxChoiceKT14, &Frm::WxChoiceKT15, &Frm::WxChoiceKT16};
const RowMembers<wxChoice> kGroupStationMembers = {
    &Frm::WxChoiceKS1,  &Frm::WxChoiceKS2,  &Frm::WxChoiceKS3,  &Frm::WxChoiceKS4,
    &Frm::WxChoiceKS5,  &Frm::WxChoiceKS6,  &Frm::WxChoiceKS7,  &Frm::WxChoiceKS8,
    &Frm::WxChoiceKS9,  &Frm::WxChoiceKS10, &Frm::WxChoiceKS11, &Frm::WxChoiceKS12,
    &Frm::WxChoiceKS13, &Frm::WxChoiceKS14, &Frm::WxChoiceKS15, &Frm::WxChoiceKS16};
// Indexed by row, not by creation order: the loop that fills this family walks
// kRowsLastSixReversed, but entry 10 is still WxEditT11.
const RowMembers<wxTextCtrl> kRowTextMembers = {
    &Frm::WxEditT1,  &Frm::WxEditT2,  &Frm::WxEditT3,  &Frm::WxEditT4,
    &Frm::WxEditT5,  &Frm::WxEditT6,  &Frm::WxEditT7,  &Frm::WxEditT8,
    &Frm::WxEditT9,  &Frm::WxEditT10, &Frm::WxEditT11, &Frm::WxEditT12,
    &Frm::WxEditT13, &Frm::WxEditT14, &Frm::WxEditT15, &Frm::WxEditT16};
const RowMembers<wxStaticText> kRowLabelMembers = {
    &Frm::WxStaticText5,  &Frm::WxStaticText6,  &Frm::WxStaticText7,  &Frm::WxStaticText8,
    &Frm::WxStaticText9,  &Frm::WxStaticText10, &Frm::WxStaticText11, &Frm::WxStaticText12,
    &Frm::WxStaticText13, &Frm::WxStaticText14, &Frm::WxStaticText15, &Frm::WxStaticText16,
    &Frm::WxStaticText17, &Frm::WxStaticText18, &Frm::WxStaticText19, &Frm::WxStaticText20};
// Row 0 maps to WxEditID1; these fields are made with the "00" text and disabled below.
const RowMembers<wxTextCtrl> kRowIdMembers = {
    &Frm::WxEditID1,  &Frm::WxEditID2,  &Frm::WxEditID3,  &Frm::WxEditID4,
    &Frm::WxEditID5,  &Frm::WxEditID6,  &Frm::WxEditID7,  &Frm::WxEditID8,
    &Frm::WxEditID9,  &Frm::WxEditID10, &Frm::WxEditID11, &Frm::WxEditID12,
    &Frm::WxEditID13, &Frm::WxEditID14, &Frm::WxEditID15, &Frm::WxEditID16};
const RowMembers<wxButton> kRowLearnMembers = {
    &Frm::WxButtonL1,  &Frm::WxButtonL2,  &Frm::WxButtonL3,  &Frm::WxButtonL4,
    &Frm::WxButtonL5,  &Frm::WxButtonL6,  &Frm::WxButtonL7,  &Frm::WxButtonL8,
    &Frm::WxButtonL9,  &Frm::WxButtonL10, &Frm::WxButtonL11, &Frm::WxButtonL12,
    &Frm::WxButtonL13, &Frm::WxButtonL14, &Frm::WxButtonL15, &Frm::WxButtonL16};
const RowMembers<wxButton> kRowDeleteMembers = {
    &Frm::WxButtonE1,  &Frm::WxButtonE2,  &Frm::WxButtonE3,  &Frm::WxButtonE4,
    &Frm::WxButtonE5,  &Frm::WxButtonE6,  &Frm::WxButtonE7,  &Frm::WxButtonE8,
    &Frm::WxButtonE9,  &Frm::WxButtonE10, &Frm::WxButtonE11, &Frm::WxButtonE12,
    &Frm::WxButtonE13, &Frm::WxButtonE14, &Frm::WxButtonE15, &Frm::WxButtonE16};

// Row order in which a family is created, index 0 = row 1.
constexpr std::array<int, 16> kRowsInOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Rows 3 and 4 of some families were created the other way round.
constexpr std::array<int, 16> kRowsFourBeforeThree = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The record texts of rows 11..16 were created bottom row first.
constexpr std::array<int, 16> kRowsLastSixReversed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 14, 13, 12, 11, 10};

// Rows sit 32 pixels apart from y 40: row 0 at 40, row 3 at 136, row 15 at 520.
int rowY(int row) { return 40 + 32 * row; }

// Used for the literals holding umlauts, so they are decoded as UTF-8 whatever the locale; plain
// ASCII labels use wxT.
wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

// The row is 0-based and the name 1-based: familyName("WxEditKM", 0) gives "WxEditKM1", and the
// label loops pass row + 24 or row + 4 to reach "WxStaticText25" or "WxStaticText5".
wxString familyName(const char* family, int row) { return wxString::Format("%s%d", family, row + 1); }

// Items are the numbers 1 to count as text, so numberItems(16) gives "1".."16" and item index i
// shows i + 1; a count of 0 gives an empty list.
wxArrayString numberItems(int count) {
    wxArrayString items;
    for (int i = 1; i <= count; ++i) items.Add(wxString::Format("%d", i));
    return items;
}

// All panels share a white background, which the white titles made by makeTitle blend into.
wxPanel* makePanel(wxWindow* parent, int id, wxPoint pos, wxSize size, long style) {
    auto* panel = new wxPanel(parent, id, pos, size, style);
    panel->SetBackgroundColour(wxColour(wxT("WHITE")));
    return panel;
}

wxStaticText* makeLabel(wxWindow* parent, int id, const wxString& label, wxPoint pos, const wxString& name,
                        long style = 0) {
    return new wxStaticText(parent, id, label, pos, wxDefaultSize, style, name);
}

// A group title: white, lying across the top edge of its panel.
wxStaticText* makeTitle(wxWindow* parent, int id, const wxString& label, wxPoint pos, const wxString& name) {
    wxStaticText* title = makeLabel(parent, id, label, pos, name);
    title->SetBackgroundColour(wxColour(wxT("WHITE")));
    return title;
}

// A maxLength of 0 leaves the field without a typing limit, so it takes text of any length; any
// other value caps what the user can put in.
wxTextCtrl* makeEdit(wxWindow* parent, int id, const wxString& value, wxPoint pos, wxSize size,
                     const wxString& name, unsigned long maxLength, long style = 0) {
    auto* edit = new wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, name);
    if (maxLength) SetTypingLimit(*edit, maxLength);
    return edit;
}

wxButton* makeButton(wxWindow* parent, int id, const wxString& label, wxPoint pos, wxSize size,
                     const wxString& name) {
    return new wxButton(parent, id, label, pos, size, 0, wxDefaultValidator, name);
}

wxCheckBox* makeCheckBox(wxWindow* parent, int id, const wxString& label, wxPoint pos, wxSize size,
                         const char* name) {
    return new wxCheckBox(parent, id, label, pos, size, 0, wxDefaultValidator, name);
}

wxChoice* makeChoice(wxWindow* parent, int id, wxPoint pos, wxSize size, const wxArrayString& items,
                     const wxString& name) {
    return new wxChoice(parent, id, pos, size, items, 0, wxDefaultValidator, name);
}

wxRadioButton* makeRadio(wxWindow* parent, int id, const wxString& label, wxPoint pos, wxSize size,
                         const char* name) {
    return new wxRadioButton(parent, id, label, pos, size, 0, wxDefaultValidator, name);
}

// The range is set again after construction and the value reset to 0, so every gauge starts empty
// within its range (11 for learning, 48 for data).
wxGauge* makeGauge(wxWindow* parent, int id, int range, wxPoint pos, wxSize size, long style,
                   const char* name) {
    auto* gauge = new wxGauge(parent, id, range, pos, size, style, wxDefaultValidator, name);
    gauge->SetRange(range);
    gauge->SetValue(0);
    return gauge;
}

// Each log view gets its control name as first text; CreateGUIControls clears both views at its
// end, once the setup calls have run.
wxRichTextCtrl* makeLog(wxWindow* parent, int id, wxPoint pos, wxSize size, const char* name) {
    auto* log = new wxRichTextCtrl(parent, id, wxEmptyString, pos, size, wxVSCROLL, wxDefaultValidator, name);
    log->SetMaxLength(0);
    // Its idle handler finishes delayed layout and moves the caret.
    log->SetExtraStyle(log->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    log->AppendText(name);
    log->SetFocus();
    log->SetInsertionPointEnd();
    // The log views lie outside the window's visible area. Frozen, an append
    // costs no layout: laid out, each line took several round trips to the X
    // server and made an exchange many times slower than the pager's reply.
    // Nor does a log keep an undo history of every line it ever received.
    log->Freeze();
    log->BeginSuppressUndo();
    return log;
}

// The timer is only tied to its owner and id here; it fires nothing until started, and its events
// reach the owner under that id.
wxTimer* makeTimer(wxEvtHandler* owner, int id) {
    auto* timer = new wxTimer();
    timer->SetOwner(owner, id);
    return timer;
}

}  // namespace

void TelvanorFrm::CreateGUIControls() {
    // Lives until the method returns, so its lifetime spans the creation of every control below.
    const CompactStyle compactStyle(*this);

    // ---- group calls ----
    WxPanelSammelrufe = makePanel(this, ControlId::WxPanelSammelrufe, wxPoint(690, 15), wxSize(273, 569),
                                  wxTAB_TRAVERSAL | wxNO_BORDER);
    // Row labels show the 1-based row number at x 8, level with the row's text field.
    for (int row : kRowsInOrder) {
        this->*kGroupLabelMembers[row] =
            makeLabel(WxPanelSammelrufe, ControlId::kGroupRowLabels[row], wxString::Format("%d", row + 1),
                      wxPoint(8, rowY(row)), familyName("WxStaticText", row + 24));
    }
    // Row 4's field is made before row 3's, so by creation order the tab goes from row 2 to row 4
    // and then to row 3. Each field is capped at kMaxRecordTextLength.
    for (int row : kRowsFourBeforeThree) {
        GroupTexts[row] = this->*kGroupTextMembers[row] =
            makeEdit(WxPanelSammelrufe, ControlId::kGroupTexts[row], wxEmptyString, wxPoint(24, rowY(row)),
                     wxSize(145, 19), familyName("WxEditKM", row), kMaxRecordTextLength);
    }
    WxStaticText41 = makeLabel(WxPanelSammelrufe, ControlId::WxStaticText41, wxT("Meldetext"), wxPoint(24, 16),
                               "WxStaticText41");
    WxStaticText43 = makeLabel(WxPanelSammelrufe, ControlId::WxStaticText43, wxT("Taste"), wxPoint(176, 16),
                               "WxStaticText43");
    // One list of 64 key numbers is shared by all 16 key choices; item index 0 shows "1".
    const wxArrayString keyItems = numberItems(64);
    for (int row : kRowsInOrder) {
        GroupKeys[row] = this->*kGroupKeyMembers[row] =
            makeChoice(WxPanelSammelrufe, ControlId::kGroupKeys[row], wxPoint(176, rowY(row)), wxSize(41, 21),
                       keyItems, familyName("WxChoiceKT", row));
        // No item selected, so the choice shows blank until a value is put in.
        GroupKeys[row]->SetSelection(wxNOT_FOUND);
    }
    const wxArrayString stationItems = numberItems(16);
    for (int row : kRowsInOrder) {
        GroupStations[row] = this->*kGroupStationMembers[row] =
            makeChoice(WxPanelSammelrufe, ControlId::kGroupStations[row], wxPoint(224, rowY(row)), wxSize(41, 21),
                       stationItems, familyName("WxChoiceKS", row));
        GroupStations[row]->SetSelection(wxNOT_FOUND);
        // The two-line "Station"/"Adresse" heading is made once, right after the first station
        // choice, at y 8 and 23 over the x 224 column.
        if (row == 0) {
            WxStaticText44 = makeLabel(WxPanelSammelrufe, ControlId::WxStaticText44, wxT("Station"),
                                       wxPoint(224, 8), "WxStaticText44", wxALIGN_CENTRE);
            WxStaticText45 = makeLabel(WxPanelSammelrufe, ControlId::WxStaticText45, wxT("Adresse"),
                                       wxPoint(224, 23), "WxStaticText45", wxALIGN_CENTRE);
        }
    }
    WxCheckBoxGRTS = makeCheckBox(WxPanelSammelrufe, ControlId::WxCheckBoxGRTS, wxT("Sammelrufe = Tischrufe"),
                                  wxPoint(9, 548), wxSize(142, 17), "WxCheckBoxGRTS");

    // ---- table transmitters ----
    WxPanelTischsender = makePanel(this, ControlId::WxPanelTischsender, wxPoint(201, 15), wxSize(481, 569),
                                   wxTAB_TRAVERSAL | wxNO_BORDER);
    // Rows 11 to 16 are made bottom first (row 16, then 15 down to 11); the MoveAfterInTabOrder
    // loop near the end puts them back in top-to-bottom tab order.
    for (int row : kRowsLastSixReversed) {
        RowTexts[row] = this->*kRowTextMembers[row] =
            makeEdit(WxPanelTischsender, ControlId::kRowTexts[row], wxEmptyString, wxPoint(24, rowY(row)),
                     wxSize(153, 17), familyName("WxEditT", row), kMaxRecordTextLength);
    }
    for (int row : kRowsInOrder) {
        RowLabels[row] = this->*kRowLabelMembers[row] =
            makeLabel(WxPanelTischsender, ControlId::kRowLabels[row], wxString::Format("%d", row + 1),
                      wxPoint(8, rowY(row)), familyName("WxStaticText", row + 4));
    }
    // Caller ids start as "00", right-aligned and disabled, so the user cannot type in them; a
    // limit of 0 sets no typing limit.
    for (int row : kRowsFourBeforeThree) {
        RowIds[row] = this->*kRowIdMembers[row] =
            makeEdit(WxPanelTischsender, ControlId::kRowIds[row], wxT("00"), wxPoint(192, rowY(row)),
                     wxSize(121, 19), familyName("WxEditID", row), 0, wxTE_RIGHT);
        RowIds[row]->Enable(false);
    }
    for (int row : kRowsInOrder) {
        RowLearnButtons[row] = this->*kRowLearnMembers[row] =
            makeButton(WxPanelTischsender, ControlId::kRowLearnButtons[row], wxT("Lernen"), wxPoint(328, rowY(row)),
                       wxSize(67, 17), familyName("WxButtonL", row));
    }
    for (int row : kRowsInOrder) {
        RowDeleteButtons[row] = this->*kRowDeleteMembers[row] =
            makeButton(WxPanelTischsender, ControlId::kRowDeleteButtons[row], Utf8("Löschen"),
                       wxPoint(400, rowY(row)), wxSize(67, 17), familyName("WxButtonE", row));
    }
    WxStaticText21 = makeLabel(WxPanelTischsender, ControlId::WxStaticText21, wxT("Meldetext"), wxPoint(24, 16),
                               "WxStaticText21");
    WxStaticText22 = makeLabel(WxPanelTischsender, ControlId::WxStaticText22, wxT("Rufknopf-ID"),
                               wxPoint(192, 16), "WxStaticText22");
    // The learning gauge and its remaining-time label share the heading line at y 16 and start
    // hidden.
    WxGaugeLernen = makeGauge(WxPanelTischsender, ControlId::WxGaugeLernen, 11, wxPoint(384, 16), wxSize(85, 17),
                              wxGA_HORIZONTAL, "WxGaugeLernen");
    WxGaugeLernen->Show(false);
    WxStaticTextZeit = makeLabel(WxPanelTischsender, ControlId::WxStaticTextZeit, wxT("verbleibene Zeit:"),
                                 wxPoint(296, 16), "WxStaticTextZeit");
    WxStaticTextZeit->Show(false);
    // Only the 1..16 and 17..32 range buttons are visible; 1..16 starts checked, and the 33..48
    // and 49..64 buttons are hidden right after they are made.
    WxRadioButton1B16 = makeRadio(WxPanelTischsender, ControlId::WxRadioButton1B16, wxT("1..16"),
                                  wxPoint(24, 544), wxSize(49, 17), "WxRadioButton1B16");
    WxRadioButton1B16->SetValue(true);
    WxRadioButton17B32 = makeRadio(WxPanelTischsender, ControlId::WxRadioButton17B32, wxT("17..32"),
                                   wxPoint(80, 544), wxSize(57, 17), "WxRadioButton17B32");
    WxRadioButton33B48 = makeRadio(WxPanelTischsender, ControlId::WxRadioButton33B48, wxT("33..48"),
                                   wxPoint(138, 544), wxSize(53, 17), "WxRadioButton33B48");
    WxRadioButton33B48->Show(false);
    WxRadioButton49B64 = makeRadio(WxPanelTischsender, ControlId::WxRadioButton49B64, wxT("49..64"),
                                   wxPoint(200, 544), wxSize(53, 17), "WxRadioButton49B64");
    WxRadioButton49B64->Show(false);

    // ---- data handling ----
    WxPanelDatenhandling = makePanel(this, ControlId::WxPanelDatenhandling, wxPoint(10, 405), wxSize(185, 121),
                                     wxTAB_TRAVERSAL | wxNO_BORDER);
    // The data gauge runs from 0 to 48 and, like the learning gauge, starts at 0.
    WxGaugeDaten = makeGauge(WxPanelDatenhandling, ControlId::WxGaugeDaten, 48, wxPoint(8, 24), wxSize(166, 17),
                             wxGA_SMOOTH | wxGA_HORIZONTAL, "WxGaugeDaten");
    WxButtonPagerPc = makeButton(WxPanelDatenhandling, ControlId::WxButtonPagerPc, wxT("Pager -> PC"),
                                 wxPoint(8, 48), wxSize(83, 25), "WxButtonPagerPc");
    WxButtonPcPager = makeButton(WxPanelDatenhandling, ControlId::WxButtonPcPager, wxT("PC -> Pager"),
                                 wxPoint(96, 48), wxSize(83, 25), "WxButtonPcPager");
    WxButtonOeffnen = makeButton(WxPanelDatenhandling, ControlId::WxButtonOeffnen, Utf8("Datei öffnen"),
                                 wxPoint(8, 80), wxSize(83, 25), "WxButtonOeffnen");
    WxButtonSpeichern = makeButton(WxPanelDatenhandling, ControlId::WxButtonSpeichern, wxT("Speichern unter"),
                                   wxPoint(96, 80), wxSize(83, 25), "WxButtonSpeichern");

    // ---- direct settings ----
    WxPanelDirekteinstellungen = makePanel(this, ControlId::WxPanelDirekteinstellungen, wxPoint(10, 65),
                                           wxSize(185, 326), wxTAB_TRAVERSAL | wxNO_BORDER);
    wxPanel* direct = WxPanelDirekteinstellungen;
    // Pager name and remote-erase text are capped at 14 characters for typing; the values from
    // Config are put in later through ShowProgramText, which shows them whole even when longer.
    WxEditPagername = makeEdit(direct, ControlId::WxEditPagername, wxEmptyString, wxPoint(6, 42), wxSize(147, 19),
                               "WxEditPagername", 14);
    WxStaticText1 = makeLabel(direct, ControlId::WxStaticText1, wxT("Pager-Name:"), wxPoint(6, 24), "WxStaticText1");
    WxCheckBoxBatteriespannung = makeCheckBox(direct, ControlId::WxCheckBoxBatteriespannung, wxT("Batteriespannung"),
                                              wxPoint(10, 65), wxSize(145, 17), "WxCheckBoxBatteriespannung");
    WxCheckBoxSummer = makeCheckBox(direct, ControlId::WxCheckBoxSummer, wxT("Summer"), wxPoint(10, 87),
                                    wxSize(137, 16), "WxCheckBoxSummer");
    WxCheckBoxFernloeschung = makeCheckBox(direct, ControlId::WxCheckBoxFernloeschung, Utf8("Fernlöschung"),
                                           wxPoint(10, 195), wxSize(97, 16), "WxCheckBoxFernloeschung");
    // The "Fernlöschung" text given here is only the creation value; ShowProgramText replaces it
    // with Config.RemoteEraseText further down.
    WxEditFernloeschtext = makeEdit(direct, ControlId::WxEditFernloeschtext, Utf8("Fernlöschung"),
                                    wxPoint(10, 290), wxSize(145, 19), "WxEditFernloeschtext", 14);
    WxStaticText2 = makeLabel(direct, ControlId::WxStaticText2, Utf8("Fernlöschtext"), wxPoint(10, 273),
                              "WxStaticText2");
    WxCheckBoxVibrationsmotor = makeCheckBox(direct, ControlId::WxCheckBoxVibrationsmotor, wxT("Vibrationsmotor"),
                                             wxPoint(10, 108), wxSize(97, 18), "WxCheckBoxVibrationsmotor");
    WxCheckBoxLEDS = makeCheckBox(direct, ControlId::WxCheckBoxLEDS, wxT("LED's"), wxPoint(10, 130),
                                  wxSize(97, 17), "WxCheckBoxLEDS");
    WxCheckBoxLadeEmpfang = makeCheckBox(direct, ControlId::WxCheckBoxLadeEmpfang,
                                         Utf8("Empfang während des Ladens"), wxPoint(10, 152), wxSize(169, 16),
                                         "WxCheckBoxLadeEmpfang");
    WxCheckBoxAnbleiben = makeCheckBox(direct, ControlId::WxCheckBoxAnbleiben, wxT("nach dem Laden an bleiben"),
                                       wxPoint(10, 173), wxSize(161, 17), "WxCheckBoxAnbleiben");
    // Hidden and disabled, so the user can neither see nor change it.
    WxCheckBoxAnbleiben->Show(false);
    WxCheckBoxAnbleiben->Enable(false);
    WxCheckBoxFLSenden = makeCheckBox(direct, ControlId::WxCheckBoxFLSenden, wxT("empfangen"), wxPoint(34, 217),
                                      wxSize(97, 17), "WxCheckBoxFLSenden");
    WxCheckBoxFLSenden->Show(false);
    // Hidden, yet checked, so any reader of its value gets true.
    WxCheckBoxFLSenden->SetValue(true);
    WxCheckBoxFLEmpfangen = makeCheckBox(direct, ControlId::WxCheckBoxFLEmpfangen, wxT("aussenden"),
                                         wxPoint(34, 237), wxSize(97, 17), "WxCheckBoxFLEmpfangen");
    WxCheckBoxFLEmpfangen->Show(false);
    WxCheckBoxFLEmpfangen->SetValue(true);
    WxCheckBoxGruppenmodus = makeCheckBox(direct, ControlId::WxCheckBoxGruppenmodus, wxT("Gruppenmodus"),
                                          wxPoint(8, 254), wxSize(97, 16), "WxCheckBoxGruppenmodus");
    WxCheckBoxGruppenmodus->Show(false);
    WxCheckBoxGruppenmodus->Enable(false);
    wxArrayString buzzerItems;
    buzzerItems.Add(wxT("Summer laut"));
    buzzerItems.Add(wxT("Summer leise"));
    buzzerItems.Add(wxT("Summer aus"));
    // A change refused during a transfer returns to the selection it replaced.
    WxChoiceSummer = new RestorableChoice(direct, ControlId::WxChoiceSummer, wxPoint(9, 84), wxSize(145, 21),
                                          buzzerItems, "WxChoiceSummer");
    WxChoiceSummer->Show(false);
    // Index 2 is "Summer aus", the third item added above.
    WxChoiceSummer->SetSelection(2);
    WxCheckBoxAutoUpdate = makeCheckBox(direct, ControlId::WxCheckBoxAutoUpdate, wxT("auto Update"), wxPoint(6, 8),
                                        wxSize(97, 17), "WxCheckBoxAutoUpdate");
    WxCheckBoxAutoUpdate->Show(false);
    // Hidden but checked, as with the remote-erase check boxes.
    WxCheckBoxAutoUpdate->SetValue(true);

    // ---- group titles ----
    WxStaticText3 = makeTitle(this, ControlId::WxStaticText3, wxT("   Direkteinstellungen  "), wxPoint(20, 55),
                              "WxStaticText3");
    WxStaticText4 = makeTitle(this, ControlId::WxStaticText4, wxT("  Datenhandling  "), wxPoint(20, 396),
                              "WxStaticText4");
    WxStaticText24 = makeTitle(this, ControlId::WxStaticText24, wxT("  Tischsender  "), wxPoint(208, 8),
                               "WxStaticText24");
    WxStaticText42 = makeTitle(this, ControlId::WxStaticText42, wxT("  Sammelrufe  "), wxPoint(696, 8),
                               "WxStaticText42");

    // ---- repeater clock ----
    WxPanelRepeater = makePanel(this, ControlId::WxPanelRepeater, wxPoint(10, 422), wxSize(185, 81),
                                wxTAB_TRAVERSAL | wxNO_BORDER);
    WxPanelRepeater->Show(false);
    WxStaticTextSysL = makeLabel(WxPanelRepeater, ControlId::WxStaticTextSysL, wxT("Systemzeit"), wxPoint(8, 16),
                                 "WxStaticTextSysL");
    WxStaticTextSysL->Show(false);
    WxStaticTextRepL = makeLabel(WxPanelRepeater, ControlId::WxStaticTextRepL, wxT("Uhrzeit Repeater"),
                                 wxPoint(96, 16), "WxStaticTextRepL");
    WxStaticTextRepL->Show(false);
    WxButtonSysRep = makeButton(WxPanelRepeater, ControlId::WxButtonSysRep, wxT("Systemzeit -> Repeater"),
                                wxPoint(16, 56), wxSize(139, 17), "WxButtonSysRep");
    WxButtonSysRep->Show(false);
    WxStaticTextSys = makeLabel(WxPanelRepeater, ControlId::WxStaticTextSys, wxT("08:00"), wxPoint(16, 32),
                                "WxStaticTextSys");
    WxStaticTextSys->Show(false);
    WxStaticTextRep = makeLabel(WxPanelRepeater, ControlId::WxStaticTextRep, wxT("08:00"), wxPoint(120, 32),
                                "WxStaticTextRep");
    WxStaticTextRepeater = makeTitle(this, ControlId::WxStaticTextRepeater, wxT("  Repeater "), wxPoint(20, 413),
                                     "WxStaticTextRepeater");
    WxStaticTextRepeater->Show(false);

    // ---- log views, bootloader, connection, three-channel transmitter ----
    WxRichTextTX = makeLog(this, ControlId::WxRichTextTX, wxPoint(984, 16), wxSize(281, 257), "WxRichTextTX");
    WxRichTextRX = makeLog(this, ControlId::WxRichTextRX, wxPoint(984, 280), wxSize(281, 273), "WxRichTextRX");
    WxButtonBootloader = makeButton(this, ControlId::WxButtonBootloader, wxT("Bootloader"), wxPoint(57, 520),
                                    wxSize(75, 25), "WxButtonBootloader");
    WxPanelVerbindung = makePanel(this, ControlId::WxPanelVerbindung, wxPoint(10, 15), wxSize(185, 35),
                                  wxTAB_TRAVERSAL | wxNO_BORDER);
    // Holds the check while the indicator is unchecked (see radio_check.h).
    makeRadio(WxPanelVerbindung, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(1, 1), "WxRadioButtonVerbindungAus")
        ->Show(false);
    WxRadioButtonVerbindung = makeRadio(WxPanelVerbindung, ControlId::WxRadioButtonVerbindung,
                                        wxT("nicht verbunden"), wxPoint(13, 12), wxSize(160, 15),
                                        "WxRadioButtonVerbindung");
    // Disabled so a click cannot change the connection indicator; only the program sets it.
    WxRadioButtonVerbindung->Enable(false);
    SetRadioChecked(*WxRadioButtonVerbindung, false);
    WxStaticText23 = makeTitle(this, ControlId::WxStaticText23, wxT("   Verbindung  "), wxPoint(20, 8),
                               "WxStaticText23");
    WxPanelDK = makePanel(this, ControlId::WxPanelDK, wxPoint(7, 608), wxSize(672, 41), wxNO_BORDER);
    WxStaticTextDKL = makeLabel(WxPanelDK, ControlId::WxStaticTextDKL, wxT("Taste links"), wxPoint(224, 13),
                                "WxStaticTextDKL");
    WxStaticTextDKR = makeLabel(WxPanelDK, ControlId::WxStaticTextDKR, wxT("Taste rechts"), wxPoint(442, 13),
                                "WxStaticTextDKR");
    // The two three-channel key texts are capped at 16 characters.
    WxEditPre1 = makeEdit(WxPanelDK, ControlId::WxEditPre1, wxEmptyString, wxPoint(281, 13), wxSize(155, 19),
                          "WxEditPre1", 16);
    WxEditPre2 = makeEdit(WxPanelDK, ControlId::WxEditPre2, wxEmptyString, wxPoint(507, 13), wxSize(155, 19),
                          "WxEditPre2", 16);
    WxCheckBoxDK = makeCheckBox(WxPanelDK, ControlId::WxCheckBoxDK, wxT("3-Kanal Sender aktiv"), wxPoint(15, 14),
                                wxSize(152, 17), "WxCheckBoxDK");
    WxStaticTextDK = makeTitle(this, ControlId::WxStaticTextDK, wxT("   3-Kanal Sender "), wxPoint(16, 597),
                               "WxStaticTextDK");

    // ---- timers (the file dialogs are made on first use) ----
    WxTimerVerbinden = makeTimer(this, ControlId::WxTimerVerbinden);
    WxTimerPruefen = makeTimer(this, ControlId::WxTimerPruefen);
    WxTimerPruefen->Start(500, wxTIMER_CONTINUOUS);
    WxTimerLernen = makeTimer(this, ControlId::WxTimerLernen);
    WxTimerAbfrage = makeTimer(this, ControlId::WxTimerAbfrage);

    // ---- the window itself ----
    SetTitle(wxT("Quorvik Telvanor V2.4 KR-A7 und KR-B7"));
    {
        wxIcon icon(telvanor_icon_xpm);
        SetIcon(icon);
    }
    // None of the values is -1, so wxSIZE_AUTO changes nothing and all four apply; Centre then
    // moves the window, so the 18, 175 position does not last.
    SetSize(18, 175, 976, 616, wxSIZE_AUTO);
    Centre(wxBOTH);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));

    // Bypasses the 14-character typing limit and raises no text event, so filling the fields from
    // Config triggers no change handler.
    ShowProgramText(*WxEditFernloeschtext, ToWx(Config.RemoteEraseText));
    ShowProgramText(*WxEditPagername, ToWx(Config.PagerName));

    applyConstructionDefaults(Config);

    // Undoes the reversed creation of rows 11 to 16: row index 10 goes after index 9, then 11
    // after 10, up to 15 after 14, so the tab steps from row 10 to row 16 in order.
    for (int row = 10; row < 16; ++row) RowTexts[row]->MoveAfterInTabOrder(RowTexts[row - 1]);

    FindPagerControls();
    ApplyLinkActs(&LinkActs::construction);

    StartupAttempt();

    RecordsToControls();
    // Removes everything the logs hold by now, including the control name appended in makeLog, and
    // puts the caret at the start.
    WxRichTextTX->Clear();
    WxRichTextTX->SetInsertionPoint(0);
    WxRichTextRX->Clear();
    WxRichTextRX->SetInsertionPoint(0);
    // The bootloader button is visible only when BootloaderFlag is nonzero.
    WxButtonBootloader->Show(BootloaderFlag != 0);
}
