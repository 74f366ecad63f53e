// The computer's clock in its local time zone.
#pragma once

#include <ctime>

std::tm localNow();
