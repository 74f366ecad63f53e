// The one exchange with the pager, tearing the link down, the connection
// indicator and the transfer error box.
#include <array>
#include <cstring>
#include <string>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <hidapi.h>

#include "protocol/protocol.h"
#include "protocol/report_text.h"
#include "window/TelvanorFrm.h"
#include "window/controls/log_view.h"
#include "window/controls/radio_check.h"
#include "window/controls/text_convert.h"
#include "window/link/learn_report_keeper.h"

namespace {

constexpr int kMaxStaleReports = 5;
constexpr int kReplyPolls = 1500;
constexpr int kReplyPollMs = 2;

// One entry of a log view, followed by a repaint of what is pending and the
// view scrolled to its end.
void logLine(TelvanorFrm& frame, wxRichTextCtrl* view, const std::string& text) {
    AppendLogLine(*view, ToWx(text));
    // The log views lie outside the visible area, so the window is not
    // invalidated for the line. A transfer lets events run before each
    // command, which repaints at the display's pace; an immediate repaint as
    // well would redraw the window once per exchange.
    if (!frame.TransferOwnsLink()) frame.Update();
    // A frozen view is not laid out: there is nothing to scroll, and looking
    // for the line would search the whole log.
    if (!view->IsFrozen()) view->ShowPosition(view->GetLastPosition());
}

}  // namespace

bool TelvanorFrm::SendCommand(const std::string& command) {
    hid_device* device = Link.PagerDevice;
    // A longer command does not fit one report; nothing of it is sent.
    if (!device || command.size() > protocol::kMaxCommandLength) {
        DisconnectPager();
        return false;
    }
    Link.ExchangeBusy = true;

    std::array<unsigned char, protocol::kReportLength> output{};
    std::memcpy(output.data() + 1, command.data(), command.size());

    for (int dropped = 0; dropped < kMaxStaleReports;) {
        const int count = hid_read(device, Link.InputReport.data(), Link.InputReport.size());
        if (count == 0) break;
        keepLearnReport(Link, Learn, count);
        if (++dropped < kMaxStaleReports) wxMilliSleep(1);
    }

    logLine(*this, WxRichTextTX, command);
    Link.RecentCommands = {command, Link.RecentCommands[0]};

    bool replied = false;
    if (hid_write(device, output.data(), output.size()) >= 0) {
        for (int poll = 0; poll < kReplyPolls && !replied; ++poll) {
            // Waiting inside the read returns as soon as the reply is there.
            const int count =
                hid_read_timeout(device, Link.InputReport.data(), Link.InputReport.size(), kReplyPollMs);
            if (count > 0) {
                // While learn mode waits, a call button pressed meanwhile is
                // kept for it and the wait goes on; any other report, and
                // every report outside learn mode, is the reply.
                if (keepLearnReport(Link, Learn, count)) continue;
                Link.ReplyText = protocol::reportText(Link.InputReport.data(), count);
                replied = true;
            } else if (count < 0) {
                // An error returns at once; keep the slice so a passing fault
                // does not use up every poll in an instant.
                wxMilliSleep(kReplyPollMs);
            }
        }
    }

    if (!replied) {
        Link.ExchangeBusy = false;
        DisconnectPager();
        return false;
    }

    logLine(*this, WxRichTextRX, Link.ReplyText);
    Link.ExchangeBusy = false;
    return true;
}

int TelvanorFrm::ReadWaitingReport() {
    if (!Link.PagerDevice) return 0;
    return hid_read(Link.PagerDevice, Link.InputReport.data(), Link.InputReport.size());
}

void TelvanorFrm::ClosePagerDevice() {
    if (!Link.PagerDevice) return;
    hid_close(Link.PagerDevice);
    Link.PagerDevice = nullptr;
}

void TelvanorFrm::DisconnectPager() {
    ClosePagerDevice();

    ApplyLinkActs(&LinkActs::disconnect);
    ShowConnectionState(0);
    // A closing window must not look for the pager again.
    if (!ClosePending()) WxTimerVerbinden->Start(100, wxTIMER_CONTINUOUS);
}

void TelvanorFrm::ShowConnectionState(int state) {
    if (state == 1) {
        WxRadioButtonVerbindung->SetLabel(wxT("Verbindung hergestellt"));
        SetRadioChecked(*WxRadioButtonVerbindung, true);
        WxRadioButtonVerbindung->Enable();
    } else if (state == 0) {
        WxRadioButtonVerbindung->SetLabel(wxT("nicht verbunden"));
        SetRadioChecked(*WxRadioButtonVerbindung, false);
        WxRadioButtonVerbindung->Disable();
    }
}

void TelvanorFrm::ReportTransferError() {
    if (ClosePending()) return;
    wxMessageDialog(this, wxGetTranslation(wxString::FromUTF8("Die Datenübertragung ist fehlgeschlagen")),
                    wxGetTranslation(wxT("Fehler")), wxOK)
        .ShowModal();
}
