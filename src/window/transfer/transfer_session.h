// One whole-configuration transfer on the main window. While a session lives
// the window knows that a transfer runs, so the handlers that would interleave
// commands or record changes with it refuse, and the text fields take no
// input (the session ends after the transfer has shown its result). A
// transfer that goes on for longer than a second also greys their panels. Its
// exchanges let pending events run first, as the window must stay operable,
// and never reach a pager that was connected after the transfer began.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

class TelvanorFrm;
class wxWindow;

class TransferSession {
public:
    // progressSteps: the gauge's full value (records in use plus group calls).
    TransferSession(TelvanorFrm& frame, unsigned progressSteps);
    // Lets the input given meanwhile be refused; re-enables greyed panels;
    // destroys the window if it was closed meanwhile.
    ~TransferSession();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // Lets pending events run; done once before every command. Greys the
    // panels once the transfer has run for the window's PanelLockDelay.
    void letEventsRun();
    // Sends one command; true when a reply arrived (it is then in the link's
    // ReplyText).
    bool send(const std::string& command);
    // One record or group call further on the gauge.
    void step();
    // A text command's reply is followed by one further report: wait for it
    // and drop it.
    void dropFurtherReport();

private:
    // A window the session disabled, and whether it was enabled before.
    struct Lock {
        wxWindow* window;
        bool wasEnabled;
    };
    static std::vector<Lock> lock(std::initializer_list<wxWindow*> windows);
    static void unlock(const std::vector<Lock>& locks);
    void lockPanels();
    // The link is as the transfer found it: the same connection, or still none.
    bool connectionKept() const;

    TelvanorFrm& frame_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool panelsLocked_ = false;
    unsigned progressSteps_;
    unsigned progress_ = 0;
    unsigned connection_;    // serial of the connection the transfer began with
    bool connectedAtStart_;
    bool linkLost_ = false;  // the transfer's pager has gone
    // Panels, and the data-handling buttons one by one: the gauge beside them
    // must go on showing the progress.
    std::vector<Lock> lockedPanels_;
    std::vector<Lock> lockedButtons_;
};
