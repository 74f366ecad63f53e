// Sets the window's boxes to a setting that the pager reported, after its
// value went into the record. Setting a control's value raises no event, so
// nothing is sent back to the pager.
#pragma once

#include <string>

#include "protocol/transfer_values.h"

class TelvanorFrm;

void applySettingRead(TelvanorFrm& frame, transfer::Setting read, const std::string& reply);
