/*
 * Reports a refused pager once per path. refused remembers the last path it reported and stays
 * silent on a repeat until forget clears it.
 */
#include "protocol/open_refusal.h"

std::optional<std::string> OpenRefusalNotice::refused(const std::string& path, const std::string& reason) {
    // A different path replaces the remembered one, so each switch between two refused pagers is
    // reported.
    if (reportedPath_ == path) return std::nullopt;
    reportedPath_ = path;
    return openRefusalLine(path, reason);
}

std::string openRefusalLine(const std::string& path, const std::string& reason) {
    return "telvanor: a pager is plugged in at " + path + ", but it cannot be opened (" +
           (reason.empty() ? std::string("no reason given") : reason) +
           "); a user who is not root needs the udev rule 70-telvanor.rules (see FILES in \"man telvanor\", "
           "or \"Install\" in the README), then plug the pager in again";
}
