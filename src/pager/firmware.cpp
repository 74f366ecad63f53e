#include "pager/firmware.h"
