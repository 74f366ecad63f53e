// Learn mode: the pager waits for a call button, the tool counts the learn time
// down and stores the reported id in the entry of the pressed "Lernen" button.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "protocol/learn_values.h"
#include "protocol/protocol.h"
#include "protocol/report_text.h"
#include "window/TelvanorFrm.h"
#include "window/link/learn_report_keeper.h"

namespace {

constexpr int kLearnTickMs = 100;

// The text comes translated: one with a number is formatted after the lookup.
void showHint(TelvanorFrm& frame, const wxString& text) {
    wxMessageDialog(&frame, text, wxGetTranslation(wxT("Hinweis")), wxOK)
        .ShowModal();
}

bool learnModeAccepted(const std::string& reply, bool on) {
    return protocol::replyContains(reply, "uebernommen") &&
           protocol::replyContains(reply, on ? "Lernmodus" : "Lernmodus : 0");
}

// The pager may report a press before it answers the off command: learn mode
// waits until the answer is in, so the exchange keeps that press for it
// instead of taking it for the answer.
void switchLearnModeOff(TelvanorFrm& frame) {
    const bool accepted =
        frame.SendCommand(protocol::kLearnModeOff) && learnModeAccepted(frame.Link.ReplyText, false);
    frame.Learn.LearnRunning = false;
    if (!accepted) frame.ReportTransferError();
}

// Stops the countdown before any box of learn mode, so no tick runs inside one.
void stopLearnTimer(TelvanorFrm& frame) {
    frame.WxTimerLernen->Stop();
    frame.Learn.LearnRunning = false;
}

void hideCountdown(TelvanorFrm& frame) {
    frame.Learn.LearnTicks = learn::kTicksPerStep;
    frame.Learn.LearnSeconds = learn::kSteps;
    frame.WxGaugeLernen->Hide();
    frame.WxStaticTextZeit->Hide();
}

std::optional<std::string> takeKeptReport(LinkState& link) {
    std::optional<std::string> report = std::move(link.PendingLearnReport);
    link.PendingLearnReport.reset();
    return report;
}

// Learn mode is over on the pager: the id goes to the target, unless an entry
// holds it already.
void teachId(TelvanorFrm& frame, const std::array<uint8_t, 5>& id) {
    ConfigRecord& config = frame.Config;
    const auto holder = learn::findEntryWithId(config.TableTransmitterRecords, config.RecordCount, id);
    if (holder) {
        showHint(frame, wxString::Format(wxGetTranslation(wxT(
                                             "Der Teilnehmer ist bereits an der Position %u eingetragen")),
                                         unsigned(*holder + 1)));
    }
    // Only the id is learned: what the user typed since "Lernen" was pressed,
    // also while the box above showed, must survive the RecordsToControls
    // below.
    frame.ControlsToRecords();
    if (!holder && config.LearnTarget < config.TableTransmitterRecords.size())
        config.TableTransmitterRecords[config.LearnTarget].idBytes = id;
    hideCountdown(frame);
    frame.RecordsToControls();
}

void handleLearnReport(TelvanorFrm& frame, const std::string& report) {
    frame.WxTimerLernen->Stop();
    const std::array<uint8_t, 5> id = protocol::parseLearnReport(report);
    // The pager leaves learn mode either way; a failed switch still keeps the id.
    switchLearnModeOff(frame);
    // A second press that met the off command has no entry to go to.
    takeKeptReport(frame.Link);
    teachId(frame, id);
}

// A learn report that another reader kept comes first; then the device, and
// only while it is open.
void pollForLearnReport(TelvanorFrm& frame) {
    LinkState& link = frame.Link;
    if (std::optional<std::string> kept = takeKeptReport(link)) {
        link.ReplyText = *kept;
        handleLearnReport(frame, *kept);
        return;
    }
    const int count = frame.ReadWaitingReport();
    if (count <= 0) return;
    link.ReplyText = protocol::reportText(link.InputReport.data(), count);
    if (isCallButtonPress(link, link.ReplyText)) handleLearnReport(frame, link.ReplyText);
}

}  // namespace

void TelvanorFrm::WxButtonLernenClick(wxCommandEvent& event) {
    if (RefusedDuringTransfer(event)) return;
    ControlsToRecords();
    auto button = std::find_if(RowLearnButtons.begin(), RowLearnButtons.end(),
                               [&](wxButton* b) { return b && b->GetId() == event.GetId(); });
    if (button == RowLearnButtons.end()) return;
    // Set before any check: a press also retargets a learn mode that runs.
    Config.LearnTarget = uint8_t(PageBase(Config.PageFlags) + (button - RowLearnButtons.begin()));

    if (!Link.PagerDevice) {
        showHint(*this, wxGetTranslation(wxT("Es ist kein Pager angeschlossen")));
        return;
    }
    bool wasRunning = Learn.LearnRunning;
    if (!SendCommand(protocol::kLearnModeOn) || !learnModeAccepted(Link.ReplyText, true)) {
        ReportTransferError();
        return;
    }
    // A report kept from an earlier learn mode belongs to no one now.
    if (!wasRunning) Link.PendingLearnReport.reset();
    Learn.LearnRunning = true;
    Learn.LearnTicks = learn::kTicksPerStep;
    WxStaticTextZeit->Show();
    WxGaugeLernen->Show();
    WxGaugeLernen->SetValue(int(learn::kSteps));
    WxTimerLernen->Start(kLearnTickMs, wxTIMER_CONTINUOUS);
}

void TelvanorFrm::WxTimerLernenTimer(wxTimerEvent&) {
    if (!Learn.LearnRunning) return;
    // A transfer started meanwhile owns the link and the record: the poll, the
    // off command and a learned id would fall between its commands. The
    // countdown waits, and a report that comes meanwhile is kept for later.
    if (TransferOwnsLink()) return;
    // Link lost: the pager has left learn mode with it, so learn mode ends
    // quietly; the connection indicator already tells the user.
    if (!Link.PagerDevice && !Link.PendingLearnReport) {
        stopLearnTimer(*this);
        hideCountdown(*this);
        return;
    }
    learn::TickOutcome tick = learn::advanceCountdown(Learn.LearnTicks, Learn.LearnSeconds);
    if (tick.timedOut) {
        WxTimerLernen->Stop();
        switchLearnModeOff(*this);
        // A press that the pager reported before its answer came in time.
        if (std::optional<std::string> kept = takeKeptReport(Link)) {
            teachId(*this, protocol::parseLearnReport(*kept));
            return;
        }
        showHint(*this, wxGetTranslation(wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt")));
        hideCountdown(*this);
    } else {
        WxGaugeLernen->SetValue(int(Learn.LearnSeconds));
    }
    if (tick.poll) pollForLearnReport(*this);
}
