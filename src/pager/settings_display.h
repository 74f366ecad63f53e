// Shows a setting that the pager reported in the window's controls, after its
// value went into the record. Setting a control's value raises no event, so
// nothing is sent back to the pager.
#pragma once

#include <string>

#include "pager/transfer_values.h"

class TelvanorFrm;

void showSettingRead(TelvanorFrm& frame, transfer::Setting read, const std::string& reply);
