#include "window/transfer/transfer_session.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/utils.h>

#include "window/TelvanorFrm.h"
#include "window/controls/typing_limit.h"
#include "window/link/learn_report_keeper.h"

TransferSession::TransferSession(TelvanorFrm& frame, unsigned progressSteps)
    : frame_(frame),
      progressSteps_(progressSteps),
      connection_(frame.Link.ConnectionSerial),
      connectedAtStart_(frame.Link.PagerDevice != nullptr) {
    frame_.TransferRunning = true;
}

std::vector<TransferSession::Lock> TransferSession::lock(std::initializer_list<wxWindow*> windows) {
    std::vector<Lock> locks;
    for (wxWindow* window : windows) {
        if (!window) continue;
        locks.push_back({window, window->IsThisEnabled()});
        window->Disable();
    }
    return locks;
}

void TransferSession::unlock(const std::vector<Lock>& locks) {
    for (const Lock& locked : locks) {
        if (locked.wasEnabled) locked.window->Enable();
    }
}

void TransferSession::lockPanels() {
    panelsLocked_ = true;
    // Disabling a panel leaves its children's own states alone, so what the
    // link enables or disables meanwhile still holds once the panel is back.
    lockedPanels_ = lock({frame_.WxPanelDirekteinstellungen, frame_.WxPanelTischsender, frame_.WxPanelSammelrufe,
                          frame_.WxPanelDK, frame_.WxButtonSysRep->GetParent(), frame_.WxButtonBootloader});
    lockedButtons_ = lock({frame_.WxButtonPagerPc, frame_.WxButtonPcPager, frame_.WxButtonOeffnen,
                           frame_.WxButtonSpeichern});
}

TransferSession::~TransferSession() {
    // Input given while the transfer ran meets its refusal, however late the
    // window takes it: after the last command it has not let events run.
    TakeWaitingInput();
    unlock(lockedPanels_);
    // A link lost meanwhile has set these buttons as it needs them.
    if (connectionKept()) unlock(lockedButtons_);
    frame_.TransferRunning = false;
    // The close handler only hid the window while the transfer still used it.
    if (frame_.ClosePending()) frame_.Destroy();
}

bool TransferSession::connectionKept() const {
    return frame_.Link.ConnectionSerial == connection_ && (frame_.Link.PagerDevice != nullptr) == connectedAtStart_;
}

void TransferSession::letEventsRun() {
    if (!panelsLocked_ && std::chrono::steady_clock::now() - started_ >= frame_.PanelLockDelay) lockPanels();
    wxYield();
}

bool TransferSession::send(const std::string& command) {
    if (!frame_.Link.PagerDevice) {
        linkLost_ = true;
    } else if (linkLost_ || !connectionKept()) {
        // Reconnected inside a yield: the rest of this transfer belonged to the
        // pager that has gone.
        linkLost_ = true;
        return false;
    }
    if (!frame_.SendCommand(command)) {
        linkLost_ = true;
        return false;
    }
    return true;
}

void TransferSession::step() {
    if (progress_ >= progressSteps_) return;
    ++progress_;
    frame_.WxGaugeDaten->SetValue(std::min(int(progress_), frame_.WxGaugeDaten->GetRange()));
}

void TransferSession::dropFurtherReport() {
    wxMilliSleep(50);
    // The echo of the text is dropped; only a press that came before it is
    // kept.
    keepLearnReport(frame_.Link, frame_.Learn, frame_.ReadWaitingReport());
}

