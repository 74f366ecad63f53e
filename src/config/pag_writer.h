// The content of a ".pag" pager file: the four texts, the setting lines, one
// line per table-transmitter entry in use and the 16 group calls. Every line
// ends with CR LF; texts are written as their bytes.
#pragma once

#include <string>

#include "config/config_record.h"

// Settings the file takes from the window's check boxes rather than from the
// record. Named after their controls.
struct PagWindowSettings {
    bool dk = false;                // WxCheckBoxDK, three-channel transmitter on
    bool fernloeschung = false;     // WxCheckBoxFernloeschung, remote erase on
    bool flSenden = false;          // WxCheckBoxFLSenden (label "empfangen"), mode bit 0
    bool flEmpfangen = false;       // WxCheckBoxFLEmpfangen (label "aussenden"), mode bit 1
    bool summer = false;            // WxCheckBoxSummer, buzzer of the oldest firmware
    bool batteriespannung = false;  // WxCheckBoxBatteriespannung
    bool ladeEmpfang = false;       // WxCheckBoxLadeEmpfang
    bool anbleiben = false;         // WxCheckBoxAnbleiben
    bool gruppenmodus = false;      // WxCheckBoxGruppenmodus
};

// Remote-erase mode 0..7: the sub-boxes count only while remote erase is on;
// the flag read last from a pager or file adds 4.
unsigned remoteEraseMode(const PagWindowSettings& settings, int remoteEraseFlag4);

// The whole file, under the record's model profile.
std::string buildPagFile(const ConfigRecord& config, const PagWindowSettings& settings);
