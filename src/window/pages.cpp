#include <algorithm>

#include "window/TelvanorFrm.h"
#include "window/control_ids.h"

namespace {

// PageFlags of each page: none set for 1..16, then one flag per page.
constexpr std::array<std::array<int, 3>, 4> kPageFlags = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

void showPage(TelvanorFrm& frame, int page) {
    ConfigRecord& config = frame.Config;
    // GTK reports a click (or Space) on the button already selected too.
    if (PageBase(config.PageFlags) == unsigned(page) * 16) return;
    // Every edit, not only the rows of the page left: the group calls and the
    // four texts are shown anew from the record.
    frame.ControlsToRecords();
    config.PageFlags = kPageFlags[page];
    frame.RecordsToControls();
    const unsigned newBase = PageBase(config.PageFlags);
    for (std::size_t row = 0; row < 16; ++row) {
        frame.RowLabels[row]->SetLabel(wxString::Format("%u", newBase + unsigned(row) + 1));
    }
}

}  // namespace

// A page change or a deletion in the middle of a transfer would store the
// window's old texts over what the transfer has read: both do nothing then.

void TelvanorFrm::WxRadioButton1B16Click(wxCommandEvent& event) { if (!RefusedDuringTransfer(event)) showPage(*this, 0); }
void TelvanorFrm::WxRadioButton17B32Click(wxCommandEvent& event) { if (!RefusedDuringTransfer(event)) showPage(*this, 1); }
void TelvanorFrm::WxRadioButton33B48Click(wxCommandEvent& event) { if (!RefusedDuringTransfer(event)) showPage(*this, 2); }
void TelvanorFrm::WxRadioButton49B64Click(wxCommandEvent& event) { if (!RefusedDuringTransfer(event)) showPage(*this, 3); }

void TelvanorFrm::WxButtonLoeschenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    const auto& ids = ControlId::kRowDeleteButtons;
    const auto found = std::find(ids.begin(), ids.end(), event.GetId());
    if (found == ids.end()) return;
    ControlsToRecords();
    const std::size_t row = std::size_t(found - ids.begin());
    Config.TableTransmitterRecords[PageBase(Config.PageFlags) + row].idBytes.fill(0);
    RecordsToControls();
}
