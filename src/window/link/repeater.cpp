// The post-connect query and the repeater clock.
#include <cstdio>
#include <initializer_list>
#include <optional>

#include <wx/utils.h>

#include "protocol/local_clock.h"
#include "protocol/protocol.h"
#include "window/TelvanorFrm.h"

namespace {

wxString clockText(unsigned hour, unsigned minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", hour, minute);
    return wxString::FromAscii(text);
}

// The repeater-clock group and the data-handling group share one place.
void showRepeaterClock(TelvanorFrm& frame, bool show) {
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             frame.WxPanelRepeater, frame.WxStaticTextRepeater, frame.WxStaticTextRep, frame.WxStaticTextRepL,
             frame.WxStaticTextSys, frame.WxStaticTextSysL, frame.WxButtonSysRep})
        control->Show(show);
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             frame.WxPanelDatenhandling, frame.WxStaticText4, frame.WxButtonOeffnen, frame.WxButtonSpeichern,
             frame.WxButtonPagerPc, frame.WxButtonPcPager, frame.WxGaugeDaten})
        control->Show(!show);
}

}  // namespace

void TelvanorFrm::WxTimerAbfrageTimer(wxTimerEvent& /*event*/) {
    if (ClosePending()) return;
    if (Link.QueryPending) {
        if (TransferOwnsLink()) {
            // Its reads would interleave with the transfer's commands and
            // overwrite what the user is sending; run once the transfer is over.
            WxTimerAbfrage->Start(100, wxTIMER_ONE_SHOT);
            return;
        }
        DetectFirmware();
        ReadDirectSettings();
        QueryRepeater();
        Link.QueryPending = false;
        WxTimerAbfrage->Start(5000, wxTIMER_ONE_SHOT);
    } else {
        showRepeaterClock(*this, false);
    }
}

void TelvanorFrm::QueryRepeater() {
    if (SendCommand(protocol::kRepeaterTestOn)) {
        if (!protocol::replyContains(Link.ReplyText, "uebernommen")) {
            wxMilliSleep(500);
        } else {
            bool failed = false;
            for (int query = 0; query < 3; ++query) {
                if (SendCommand(protocol::kRepeaterStatusQuery) && protocol::replyContains(Link.ReplyText, "aktuell"))
                    wxMilliSleep(100);
                else
                    failed = true;
            }
            const auto repeaterTime =
                failed ? std::nullopt : protocol::parseRepeaterStatus(Link.ReplyText);
            if (repeaterTime) {
                const std::tm pcTime = localNow();
                showRepeaterClock(*this, true);
                WxStaticTextRep->SetLabel(clockText(repeaterTime->hour, repeaterTime->minute));
                WxStaticTextSys->SetLabel(clockText(static_cast<unsigned>(pcTime.tm_hour),
                                                    static_cast<unsigned>(pcTime.tm_min)));
            }
        }
    }
    // Whatever happened above, a lost link included.
    ApplyLinkActs(&LinkActs::queryDone);
}

void TelvanorFrm::WxButtonSysRepClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    // The reply decides nothing; a failed exchange is SendCommand's to handle.
    SendCommand(protocol::formatRepeaterClock(localNow()));
}
