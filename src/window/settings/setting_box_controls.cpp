// The setting boxes and the other controls that need a pager, worked from
// the setting-box table: their values, and what the link's events and the
// model profile do to them.
#include <algorithm>
#include <iterator>

#include "window/TelvanorFrm.h"
#include "window/control_ids.h"

namespace {

constexpr Act On = Act::Enable;
constexpr Act Off = Act::Disable;

// A control that is looked up by window id, with the act that each link event applies to it.
struct PagerControl {
    int id;
    LinkActs link;
};

// The controls that need a pager besides the setting boxes, whose rows say it
// themselves.
constexpr LinkActs kDataButton{
    .construction = Off, .connect = On, .queryDone = On, .disconnect = Off, .bootloader = Off};
// Shown only when the link reports three channels; construction, a start without a pager and a
// disconnect hide it.
constexpr LinkActs kThreeChannelGroup{
    .construction = Act::Hide, .startWithout = Act::Hide, .threeChannel = Act::Show, .disconnect = Act::Hide};
constexpr LinkActs kKeyText{.construction = Act::Hide,
                            .startWithout = Act::Hide,
                            .connect = On,
                            .threeChannel = Act::Show,
                            .disconnect = Act::DisableAndHide};
// FindPagerControls looks these up by id and appends them after the setting boxes. The gauge row
// differs from kDataButton only in being enabled on disconnect and on bootloader.
const PagerControl kOtherPagerControls[] = {
    {ControlId::WxEditPagername, kNeedsPager},
    {ControlId::WxEditFernloeschtext, kNeedsPager},
    {ControlId::WxEditPre1, kKeyText},
    {ControlId::WxEditPre2, kKeyText},
    {ControlId::WxButtonOeffnen, kDataButton},
    {ControlId::WxButtonSpeichern, kDataButton},
    {ControlId::WxButtonPagerPc, kDataButton},
    {ControlId::WxButtonPcPager, kDataButton},
    // Every loss of the link enables the gauge.
    {ControlId::WxGaugeDaten,
     {.construction = Off, .connect = On, .queryDone = On, .disconnect = On, .bootloader = On}},
    {ControlId::WxRadioButton33B48, {.startWithout = Act::Hide}},
    {ControlId::WxRadioButton49B64, {.startWithout = Act::Hide}},
    {ControlId::WxPanelDK, kThreeChannelGroup},
    {ControlId::WxStaticTextDK, kThreeChannelGroup},
    {ControlId::WxStaticTextDKL, kThreeChannelGroup},
    {ControlId::WxStaticTextDKR, kThreeChannelGroup},
};

// Keep leaves the control untouched, and each combined act does both of its steps.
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

// The lookup is by window name under the frame, and the name is the assert's message when nothing
// is found.
wxWindow& named(TelvanorFrm& frame, const char* name) {
    wxWindow* control = wxWindow::FindWindowByName(name, &frame);
    wxASSERT_MSG(control, name);
    return *control;
}

}  // namespace

// Must run before ApplyLinkActs, ShowForProfile or SettingBoxOf, all of which read what it fills.
// The setting boxes go in first and in table order, so SettingBoxControls[i] belongs to
// kSettingBoxes[i]. A second call would append every control to PagerControls again.
void TelvanorFrm::FindPagerControls() {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) {
        SettingBoxControls[i] = &named(*this, kSettingBoxes[i].control);
        PagerControls.push_back({SettingBoxControls[i], &kSettingBoxes[i].link});
    }
    for (const PagerControl& other : kOtherPagerControls) {
        wxWindow* control = FindWindow(other.id);
        wxASSERT(control);
        PagerControls.push_back({control, &other.link});
    }
}

// event names one member of LinkActs, for example &LinkActs::bootloader, so a single call applies
// that event's act to every pager control.
void TelvanorFrm::ApplyLinkActs(Act LinkActs::*event) {
    for (const auto& [control, link] : PagerControls) apply(*control, link->*event);
}

// Only the setting boxes follow the profile: profileAct picks each box's act from its byProfile
// entry for this firmware index.
void TelvanorFrm::ShowForProfile(uint8_t firmwareIndex) {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i)
        apply(*SettingBoxControls[i], profileAct(kSettingBoxes[i].byProfile, firmwareIndex));
}

// A control that is not a setting box leaves find at the end, so the result is the container's
// size, which ChangeSetting rejects against kSettingBoxCount.
std::size_t TelvanorFrm::SettingBoxOf(const wxWindow* control) const {
    const auto found = std::find(SettingBoxControls.begin(), SettingBoxControls.end(), control);
    return std::size_t(std::distance(SettingBoxControls.begin(), found));
}

// A choice gives its selection index, which is wxNOT_FOUND (-1) when nothing is selected; a check
// box gives 1 or 0.
int TelvanorFrm::SettingBoxValue(std::size_t box) const {
    if (isChoice(kSettingBoxes[box])) return static_cast<wxChoice*>(SettingBoxControls[box])->GetSelection();
    return static_cast<wxCheckBox*>(SettingBoxControls[box])->GetValue() ? 1 : 0;
}

// For a choice, value is the selection index; for a check box, any nonzero value ticks it.
void TelvanorFrm::SetSettingBoxValue(std::size_t box, int value) {
    if (isChoice(kSettingBoxes[box]))
        static_cast<wxChoice*>(SettingBoxControls[box])->SetSelection(value);
    else
        static_cast<wxCheckBox*>(SettingBoxControls[box])->SetValue(value != 0);
}

// A box counts by its value alone, shown or not, enabled or not.
SettingBoxes TelvanorFrm::SettingBoxValues() const {
    // Visibility is taken from the receive sub-box alone, since both sub-boxes are always shown
    // and hidden together here.
    SettingBoxes boxes;
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) setBoxValue(boxes, kSettingBoxes[i], SettingBoxValue(i));
    boxes.remoteEraseSubBoxesShown = WxCheckBoxFLSenden->IsShown();
    return boxes;
}

void TelvanorFrm::SetSettingBoxes(const SettingBoxes& boxes) {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i) SetSettingBoxValue(i, boxValue(boxes, kSettingBoxes[i]));
    WxCheckBoxFLSenden->Show(boxes.remoteEraseSubBoxesShown);
    WxCheckBoxFLEmpfangen->Show(boxes.remoteEraseSubBoxesShown);
}

// Unlike SetSettingBoxes, only the boxes that carry a change are set, and the sub-boxes'
// visibility changes only when the changes include it.
void TelvanorFrm::ApplySettingBoxChanges(const SettingBoxChanges& changes) {
    for (std::size_t i = 0; i < kSettingBoxes.size(); ++i)
        if (const std::optional<int> change = changeOf(changes, kSettingBoxes[i])) SetSettingBoxValue(i, *change);
    if (changes.remoteEraseSubBoxesShown) {
        WxCheckBoxFLSenden->Show(*changes.remoteEraseSubBoxesShown);
        WxCheckBoxFLEmpfangen->Show(*changes.remoteEraseSubBoxesShown);
    }
}
