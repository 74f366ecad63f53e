#include "pager/protocol.h"
