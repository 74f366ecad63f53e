// The setting boxes and the other controls that need a pager, worked from
// the setting-box table: their values, and what the link's events and the
// model profile do to them.
#include <algorithm>
#include <iterator>

#include "mainwindow/TelvanorFrm.h"
#include "mainwindow/control_ids.h"

namespace {

// The short names keep each row of the act tables below readable as seven aligned columns.
constexpr Act K = Act::Keep;
constexpr Act On = Act::Enable;
constexpr Act Off = Act::Disable;

// Pairs a window id with its acts per link event; these controls are found by id, while setting
// boxes are found by the name in their own row.
struct PagerControl {
    int id;
    LinkActs link;
};

// The controls that need a pager besides the setting boxes, whose rows say it
// themselves. Columns as in the setting-box table: construction, start
// without pager, connect, query done, three-channel model found, disconnect,
// bootloader.
constexpr LinkActs kTextField{K, Off, On, K, K, Off, Off};
// The data buttons start disabled, are enabled on connect and again when the query is done, and
// are disabled on disconnect and bootloader.
constexpr LinkActs kDataButton{Off, K, On, On, K, Off, Off};
// The three-channel group is hidden at construction, at start without pager and on disconnect, and
// shown only when a three-channel model is found.
constexpr LinkActs kThreeChannelGroup{Act::Hide, Act::Hide, K, K, Act::Show, Act::Hide, K};
// Like the group, but also enabled on connect, and a disconnect both disables and hides it.
constexpr LinkActs kKeyText{Act::Hide, Act::Hide, On, K, Act::Show, Act::DisableAndHide, K};
// FindPagerControls looks up each row by its id and asserts that the control exists; the upper
// page buttons react only to a start without pager.
const PagerControl kOtherPagerControls[] = {
    {ControlId::WxEditPagername, kTextField},
    {ControlId::WxEditFernloeschtext, kTextField},
    {ControlId::WxEditPre1, kKeyText},
    {ControlId::WxEditPre2, kKeyText},
    {ControlId::WxButtonOeffnen, kDataButton},
    {ControlId::WxButtonSpeichern, kDataButton},
    {ControlId::WxButtonPagerPc, kDataButton},
    {ControlId::WxButtonPcPager, kDataButton},
    // Every loss of the link enables the gauge.
    {ControlId::WxGaugeDaten, {Off, K, On, On, K, On, On}},
    {ControlId::WxRadioButton33B48, {K, Act::Hide, K, K, K, K, K}},
    {ControlId::WxRadioButton49B64, {K, Act::Hide, K, K, K, K, K}},
    {ControlId::WxPanelDK, kThreeChannelGroup},
    {ControlId::WxStaticTextDK, kThreeChannelGroup},
    {ControlId::WxStaticTextDKL, kThreeChannelGroup},
    {ControlId::WxStaticTextDKR, kThreeChannelGroup},
};

// Maps one act to wx calls; Keep leaves both the enabled state and the visibility as they were,
// and the combined acts let one table cell do both.
void apply(wxWindow& control, Act act) {
    switch (act) {
    case Act::Keep: break;
    case Act::Enable: control.Enable(); break;
    case Act::Disable: control.Disable(); break;
    case Act::Show: control.Show(); break;
    case Act::Hide: control.Hide(); break;
    case Act::DisableAndHide:
        control.Disable();
        control.Hide();
        break;
    case Act::EnableAndShow:
        control.Enable();
        control.Show();
        break;
    }
}

// Searches only the frame and its descendants for the window name; the assert reports the missing
// name in debug builds.
wxWindow& named(TelvanorFrm& frame, const char* name) {
    wxWindow* control = wxWindow::FindWindowByName(name, &frame);
    wxASSERT_MSG(control, name);
    return *control;
}

}  // namespace

// Fills SettingBoxControls in table order, so index i there matches kSettingBoxes[i], then appends
// the other pager controls; each call appends all rows again.
void TelvanorFrm::FindPagerControls() {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) {
        SettingBoxControls[i] = &named(*this, kSettingBoxes[i].control);
        // The row's link acts are kept by address into the table, not copied.
        PagerControls.push_back({SettingBoxControls[i], &kSettingBoxes[i].link});
    }
    for (const PagerControl& other : kOtherPagerControls) {
        wxWindow* control = FindWindow(other.id);
        wxASSERT(control);
        PagerControls.push_back({control, &other.link});
    }
}

// The member pointer picks one event's column, so a single call applies that event's act to every
// collected control, setting boxes first.
void TelvanorFrm::ApplyLinkActs(Act LinkActs::*event) {
    for (const auto& [control, link] : PagerControls) apply(*control, link->*event);
}

// Only setting boxes react to the profile; the firmware index selects one column of each row's
// byProfile acts.
void TelvanorFrm::ShowForProfile(uint8_t firmwareIndex) {
    const std::size_t column = profileColumn(firmwareIndex);
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) apply(*SettingBoxControls[i], kSettingBoxes[i].byProfile[column]);
}

// When control is none of the setting boxes, find yields end and the result equals the count of
// SettingBoxControls, so callers must check it before indexing.
std::size_t TelvanorFrm::SettingBoxOf(const wxWindow* control) const {
    const auto found = std::find(SettingBoxControls.begin(), SettingBoxControls.end(), control);
    return std::size_t(std::distance(SettingBoxControls.begin(), found));
}

// A choice gives its selection index, wxNOT_FOUND (-1) when nothing is selected; a check box gives
// 1 or 0.
int TelvanorFrm::SettingBoxValue(std::size_t box) const {
    if (isChoice(kSettingBoxes[box])) return static_cast<wxChoice*>(SettingBoxControls[box])->GetSelection();
    return static_cast<wxCheckBox*>(SettingBoxControls[box])->GetValue() ? 1 : 0;
}

// For a choice, shown is the item index; for a check box, any nonzero value ticks it, so 2 ticks
// it just like 1.
void TelvanorFrm::ShowSettingBoxValue(std::size_t box, int shown) {
    if (isChoice(kSettingBoxes[box]))
        static_cast<wxChoice*>(SettingBoxControls[box])->SetSelection(shown);
    else
        static_cast<wxCheckBox*>(SettingBoxControls[box])->SetValue(shown != 0);
}

// A box counts by its value alone, shown or not, enabled or not.
SettingBoxes TelvanorFrm::SettingBoxesShown() const {
    SettingBoxes boxes;
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) setShown(boxes, kSettingBoxes[i], SettingBoxValue(i));
    // The send sub-box's visibility stands for both, since every place here shows or hides the two
    // together.
    boxes.remoteEraseSubBoxesShown = WxCheckBoxFLSenden->IsShown();
    return boxes;
}

// Writes every box, so this replaces the whole shown state; wx's programmatic setters send no
// click events, so nothing goes to the pager.
void TelvanorFrm::ShowSettingBoxes(const SettingBoxes& boxes) {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) ShowSettingBoxValue(i, shownValue(boxes, kSettingBoxes[i]));
    WxCheckBoxFLSenden->Show(boxes.remoteEraseSubBoxesShown);
    WxCheckBoxFLEmpfangen->Show(boxes.remoteEraseSubBoxesShown);
}

// Only boxes with a change are written, the rest keep what the user set, and the sub-boxes change
// visibility only when the changes carry a value for it.
void TelvanorFrm::ShowSettingBoxChanges(const SettingBoxChanges& changes) {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i)
        if (const std::optional<int> change = changeOf(changes, kSettingBoxes[i])) ShowSettingBoxValue(i, *change);
    if (changes.remoteEraseSubBoxesShown) {
        WxCheckBoxFLSenden->Show(*changes.remoteEraseSubBoxesShown);
        WxCheckBoxFLEmpfangen->Show(*changes.remoteEraseSubBoxesShown);
    }
}
